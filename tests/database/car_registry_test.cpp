// Cars, profiles, purchase records and pictures in the store.

#include "database/car_database_internal.h"
#include "support/store_fixture.h"

#include "text/text_helpers.h"

#include <QDateTime>

namespace {

// One row for the car in every table, through raw statements.
void FillEveryTable(const QString& path, const QString& carId) {
    // Every per-car table except CarList gets one row carrying only the car's id. The car's own
    // CarList row comes from AddCar.
    QStringList statements;
    for (const char* table :
         {"CarProperty", "PurchaseInfo", "Refuel", "Repair", "Maintain", "Accident", "DailyCost",
          "CarLog", "Accessory", "InputHistory", "Reminder"})
        statements << QStringLiteral("INSERT INTO %1 (CarID) VALUES ('%2')").arg(table, carId);
    RawExec(path, statements);
}

// Rows for the car are counted over the eleven tables filled above plus CarList. A car made by
// AddCar and filled once therefore totals 1 + 11 = 12. The result is -1 when the file does not
// open.
int RowsOf(const QString& path, const QString& carId) {
    CAdoConnection raw;
    if (!raw.Open(path, kTestPassword))
        return -1;
    int total = 0;
    for (const char* table :
         {"CarList", "CarProperty", "PurchaseInfo", "Refuel", "Repair", "Maintain", "Accident",
          "DailyCost", "CarLog", "Accessory", "InputHistory", "Reminder"}) {
        auto rs = raw.Execute(
            QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE CarID = ?").arg(table), {carId});
        int n = 0;
        rs->GetValueLong("n", n);
        total += n;
    }
    return total;
}

PAGEFIELDS ProfileValues(const QString& carId) {
    PAGEFIELDS page;
    page.CarID = carId;
    page.Values = {{"Manufacture", "一汽"}, {"CarType", "C200"},  {"VIN", "LFV123"},
                   {"MotorID", "M-9"},      {"BodyColor", "红"},  {"CarNo", "京A12345"},
                   {"FuelType", "95#"},     {"Emission", "1.6L"}, {"FuelVolume", "55.555"},
                   {"MeterRules", "8"}};
    return page;
}

// A 2x2 24-bit BMP file written next to the data home.
QString WriteBmp(const QString& folder) {
    // The four pixels are distinct, so the later checks of two corners would catch a swapped or
    // flipped image.
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(10, 20, 30));
    const QString path = folder + "car.bmp";
    image.save(path, "BMP");
    return path;
}

} // namespace

TEST_F(StoreTest, AddCarNumbersAfterTheHighestIdentifier) {
    auto db = Start();
    // The store is closed around each raw write and reopened afterwards. After CAR0001 and the raw
    // CAR0007, the next car gets the highest identifier plus one, CAR0008.
    EXPECT_EQ(AddCar(*db, "甲"), "CAR0001");
    db->Close();
    RawExec(DatabaseFilePath(), {"INSERT INTO CarList (CarID, Name, Used) VALUES "
                                 "('CAR0007', 'gap', 'NO')"});
    ASSERT_TRUE(db->OpenDatabase());
    EXPECT_EQ(AddCar(*db, "甲"), "CAR0008"); // gaps are not reused, names may repeat

    // The list comes highest identifier first, so cars[0] is the newest car and cars[2] is the
    // first one.
    const std::vector<CARLIST> cars = db->GetCarList().value();
    ASSERT_EQ(cars.size(), 3u);
    EXPECT_EQ(cars[0].CarID, "CAR0008");
    EXPECT_EQ(cars[0].Name, "甲");
    EXPECT_EQ(cars[0].Used, "NO");
    EXPECT_EQ(cars[2].CarID, "CAR0001");
    EXPECT_EQ(cars[2].Name, "甲");
}

TEST_F(StoreTest, AddCarStopsAtTheLastFourDigitIdentifier) {
    auto db = Start();
    db->Close();
    // With CAR9999 already present there is no next four-digit identifier. AddCar fails and the
    // list keeps its single car, since Start adds no car of its own.
    RawExec(DatabaseFilePath(), {"INSERT INTO CarList (CarID, Name, Used) VALUES "
                                 "('CAR9999', 'last', 'NO')"});
    ASSERT_TRUE(db->OpenDatabase());
    EXPECT_FALSE(db->AddCar("one too many"));
    EXPECT_EQ(db->GetCarList().value().size(), 1u);
}

TEST_F(StoreTest, CarListTrimsAndNamesKeepEveryCharacter) {
    auto db = Start();
    // The name has 300 copies of one character, more than the declared width, and it reads back
    // whole.
    const QString longName = QString(300, QChar(0x8F66)); // wider than text(255)
    const QString id = AddCar(*db, longName);
    db->Close();
    // The raw row pads CarID, Name and Used with spaces, and GetCarList trims all three. Reserved1
    // holds 'x' in the file but comes back empty.
    RawExec(DatabaseFilePath(), {"INSERT INTO CarList (CarID, Name, Used, Reserved1) VALUES "
                                 "('CAR0002  ', 'padded  ', 'NO ', 'x')"});
    ASSERT_TRUE(db->OpenDatabase());
    const std::vector<CARLIST> cars = db->GetCarList().value();
    ASSERT_EQ(cars.size(), 2u);
    EXPECT_EQ(cars[0].CarID, "CAR0002");
    EXPECT_EQ(cars[0].Name, "padded");
    EXPECT_EQ(cars[0].Used, "NO");
    EXPECT_TRUE(cars[0].Reserved1.isEmpty());
    EXPECT_EQ(cars[1].Name, longName);
    EXPECT_EQ(cars[1].CarID, id);
}

TEST_F(StoreTest, CurrentCarFollowsSetCurrentCar) {
    auto db = Start();
    // The trailing space in "甲 " is gone when the name is read back.
    const QString a = AddCar(*db, "甲 ");
    const QString b = AddCar(*db, "乙");
    EXPECT_TRUE(db->GetCurrentCarID().value_or(QString()).isEmpty()); // a new car is not current

    db->SetCurrentCar(a);
    EXPECT_EQ(db->GetCurrentCarID().value_or(QString()), a);
    EXPECT_EQ(db->GetCurrentCarName(), "甲");
    db->SetCurrentCar(b);
    EXPECT_EQ(db->GetCurrentCarID().value_or(QString()), b);
    db->RenameCar("丙", b);
    EXPECT_EQ(db->GetCurrentCarName(), "丙");

    // An identifier that matches no car leaves no current car, and no prompt is shown.
    db->SetCurrentCar("CAR0099");
    EXPECT_TRUE(db->GetCurrentCarID().value_or(QString()).isEmpty());
    EXPECT_TRUE(db->GetCurrentCarName().isEmpty());
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(StoreTest, SetCurrentCarKeepsTheCurrentCarWhenTheNewMarkIsRefused) {
    auto db = Start();
    const QString a = AddCar(*db, "甲");
    const QString b = AddCar(*db, "乙");
    db->SetCurrentCar(a);
    db->Close();
    // The trigger refuses only the YES mark for b. The test then checks that a keeps its YES mark
    // and b stays NO after the refused switch.
    RawExec(DatabaseFilePath(),
            {QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Used ON CarList "
                            "WHEN NEW.CarID = '%1' AND NEW.Used = 'YES' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                 .arg(b)});
    ASSERT_TRUE(db->OpenDatabase());

    db->SetCurrentCar(b);
    ASSERT_EQ(prompts.Requests().size(), 1u);
    EXPECT_TRUE(prompts.Requests()[0].text.contains("refused"));
    EXPECT_EQ(db->GetCurrentCarID().value_or(QString()), a);
    const std::vector<CARLIST> cars = db->GetCarList().value();
    ASSERT_EQ(cars.size(), 2u);
    // cars[0] is b because the list is ordered by descending identifier.
    EXPECT_EQ(cars[0].Used, "NO");  // 乙
    EXPECT_EQ(cars[1].Used, "YES"); // 甲
}

TEST_F(StoreTest, DeleteCarRemovesEveryRowOfThatCarOnly) {
    auto db = Start();
    const QString current = AddCar(*db, "甲");
    const QString other = AddCar(*db, "乙");
    db->SetCurrentCar(current);
    db->Close();
    FillEveryTable(DatabaseFilePath(), current);
    FillEveryTable(DatabaseFilePath(), other);
    ASSERT_TRUE(db->OpenDatabase());

    // Deleting the current car is refused with an error prompt before any row is touched.
    EXPECT_FALSE(db->DeleteCar(current));
    ASSERT_EQ(prompts.Requests().size(), 1u);
    EXPECT_EQ(prompts.Requests()[0].text, "不能删除当前正在使用的车辆！");
    EXPECT_EQ(prompts.Requests()[0].caption, "Torvolan");
    EXPECT_EQ(prompts.Requests()[0].icon, PromptIcon::Error);

    EXPECT_TRUE(db->DeleteCar(other));
    db->Close();
    EXPECT_EQ(RowsOf(DatabaseFilePath(), other), 0);
    // The current car keeps all 12 of its rows: one in CarList and one in each of the eleven
    // filled tables.
    EXPECT_EQ(RowsOf(DatabaseFilePath(), current), 12);
}

TEST_F(StoreTest, DeleteCarIsAllOrNothing) {
    auto db = Start();
    const QString current = AddCar(*db, "甲");
    const QString other = AddCar(*db, "乙");
    db->SetCurrentCar(current);
    db->Close();
    FillEveryTable(DatabaseFilePath(), other);
    // InputHistory is deleted from after all the others but Reminder; make it refuse.
    RawExec(DatabaseFilePath(), {"CREATE TRIGGER keep BEFORE DELETE ON InputHistory "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    ASSERT_TRUE(db->OpenDatabase());

    EXPECT_FALSE(db->DeleteCar(other));
    ASSERT_EQ(prompts.Requests().size(), 1u);
    EXPECT_TRUE(prompts.Requests()[0].text.contains("refused"));
    db->Close();
    // The trigger aborts the delete late in the sequence. All 12 rows of the car remain, so the
    // deletions already made in the earlier tables were undone with it.
    EXPECT_EQ(RowsOf(DatabaseFilePath(), other), 12);
}

TEST_F(StoreTest, ProfileIsInsertedOnceThenOnlyChangedFieldsAreWritten) {
    auto db = Start();
    const QString id = AddCar(*db, "甲");
    std::optional<CARPROPERTY> loaded = db->LoadCarProperty(id);
    // For a car without a profile row, loading still gives a value, with empty fields.
    ASSERT_TRUE(loaded.has_value()); // no row yet: read, an empty record
    EXPECT_TRUE(loaded->Manufacture.isEmpty());

    PAGEFIELDS page = ProfileValues(id);
    EXPECT_EQ(db->SaveCarProperty(page), PageSave::Inserted);
    loaded = db->LoadCarProperty(id);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Manufacture, "一汽");
    EXPECT_EQ(loaded->CarNo, "京A12345");
    EXPECT_EQ(loaded->FuelType, "95#");
    EXPECT_DOUBLE_EQ(loaded->FuelVolume, 55.56);
    EXPECT_EQ(loaded->FuelVolumeText, "55.56");
    EXPECT_EQ(loaded->MeterRulesText, "8.00");
    // CurMiles was not among the saved values, yet it reads back as "0.00".
    EXPECT_EQ(loaded->CurMilesText, "0.00");
    EXPECT_TRUE(loaded->Picture.isNull()); // a new profile has no picture

    // Saving again without changes writes nothing: an update would fail here.
    db->Close();
    RawExec(DatabaseFilePath(), {"UPDATE CarProperty SET VIN = 'set elsewhere'",
                                 "CREATE TRIGGER frozen BEFORE UPDATE ON CarProperty "
                                 "BEGIN SELECT RAISE(ABORT, 'frozen'); END"});
    ASSERT_TRUE(db->OpenDatabase());
    // The row now differs from the page and every update is refused, yet the save reports Updated
    // with no prompt. The store compares against page.Last, not against the row, so it sends no
    // update at all.
    EXPECT_EQ(db->SaveCarProperty(page), PageSave::Updated);
    EXPECT_TRUE(prompts.Texts().isEmpty());

    // A change that cannot be stored is not reported as saved, and is tried
    // again on the next save.
    page.Values["Manufacture"] = "二汽";
    EXPECT_EQ(db->SaveCarProperty(page), PageSave::NotDone);
    EXPECT_EQ(prompts.Requests().size(), 1u);
    // Because the refused change is not recorded in page.Last, the next save still sees
    // Manufacture as changed and writes it once the trigger is gone.
    EXPECT_EQ(page.Last["Manufacture"], "一汽");
    db->Close();
    RawExec(DatabaseFilePath(), {"DROP TRIGGER frozen"});
    ASSERT_TRUE(db->OpenDatabase());
    EXPECT_EQ(db->SaveCarProperty(page), PageSave::Updated);
    loaded = db->LoadCarProperty(id);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Manufacture, "二汽");
    EXPECT_EQ(loaded->VIN, "set elsewhere"); // unchanged fields are not written back
}

TEST_F(StoreTest, AppendChangedFieldBuildsOnlyChangedAssignments) {
    std::vector<FieldAssignment> list;
    QString last = "1.00";
    // Arguments, as this test exercises them: decimals, the last value, the list, the new text,
    // table, column, and a flag that is true here for a text column. A value equal to last appends
    // nothing and returns false.
    EXPECT_FALSE(AppendChangedField(2, last, list, "1.00", "CarProperty", "FuelVolume", false));
    EXPECT_TRUE(
        AppendChangedField(9, last, list, "2.123456789 L", "CarProperty", "FuelVolume", false));
    EXPECT_EQ(last, "2.123456789 L");
    QString text;
    EXPECT_TRUE(AppendChangedField(2, text, list, "红 ", "CarProperty", "BodyColor", true));
    // A column or table the store does not know returns false and appends nothing, which leaves
    // the list at two entries.
    EXPECT_FALSE(AppendChangedField(2, text, list, "x", "CarProperty", "NoSuch", true));
    EXPECT_FALSE(AppendChangedField(2, text, list, "x", "Nowhere", "VIN", true));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Column, "FuelVolume");
    EXPECT_DOUBLE_EQ(list[0].Value.toDouble(), 2.1234568); // decimals above 7 count as 7
    EXPECT_EQ(list[1].Column, "BodyColor");
    EXPECT_EQ(list[1].Value.toString(), "红 ");
}

TEST_F(StoreTest, PurchaseInfoRoundTripsWithTrimmedDate) {
    auto db = Start();
    const QString id = AddCar(*db, "甲");
    PAGEFIELDS page;
    page.CarID = id;
    // The values check trimming and rounding on load. The date "2011/05/03 " loses its trailing
    // space and becomes local midnight in seconds since the epoch. "12.345" reads back as "12.35",
    // "1.005" as "1.01" and "3" as "3.00".
    page.Values = {{"BuyDate", "2011/05/03 "}, {"BuyMiles", "12.345"},     {"CarPrice", "150000"},
                   {"CarTax", "1.005"},        {"CarLicense", "500"},      {"InsuCompany", "平安"},
                   {"InsuNote", "全险"},       {"InsuTouchInfo", "95511"}, {"InsuAmount", "4000"},
                   {"LoanBank", "工行"},       {"LoanAmount", "0"},        {"LoanYears", "3"},
                   {"LoanInterest", "0"},      {"LoanTouchInfo", ""}};
    EXPECT_EQ(db->SavePurchaseInfo(page), PageSave::Inserted);

    std::optional<PURCHASEINFO> info = db->LoadPurchaseInfo(id);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->BuyDateText, "2011/05/03");
    EXPECT_EQ(info->BuyDate, QDateTime(QDate(2011, 5, 3), QTime(0, 0)).toSecsSinceEpoch());
    EXPECT_EQ(info->BuyMilesText, "12.35");
    EXPECT_EQ(info->CarTaxText, "1.01");
    EXPECT_DOUBLE_EQ(info->CarPrice, 150000);
    EXPECT_EQ(info->InsuCompany, "平安");
    EXPECT_EQ(info->LoanYearsText, "3.00");

    page.Values["CarPrice"] = "149999.5";
    EXPECT_EQ(db->SavePurchaseInfo(page), PageSave::Updated);
    info = db->LoadPurchaseInfo(id);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->CarPriceText, "149999.50");
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(StoreTest, CurrentOdometerIsStoredOnlyOnAnExistingProfile) {
    auto db = Start();
    const QString id = AddCar(*db, "甲");
    // With no profile row, the odometer update creates none. The value_or also covers a load that
    // gives no value.
    db->UpdateCurMiles(id, 123.456);
    std::optional<CARPROPERTY> loaded = db->LoadCarProperty(id);
    EXPECT_TRUE(loaded.value_or(CARPROPERTY()).CurMilesText.isEmpty()); // no row was created

    PAGEFIELDS page = ProfileValues(id);
    db->SaveCarProperty(page);
    db->UpdateCurMiles(id, 123.456);
    loaded = db->LoadCarProperty(id);
    ASSERT_TRUE(loaded.has_value());
    // Once a row exists, 123.456 is stored rounded to two decimals, 123.46.
    EXPECT_DOUBLE_EQ(loaded->CurMiles, 123.46);
}

TEST_F(StoreTest, PictureIsStoredWholeAndDecodedOnLoad) {
    auto db = Start();
    const QString id = AddCar(*db, "甲");
    const QString bmp = WriteBmp(home.Path());
    // A picture needs an existing profile row, and a path to a file that does not exist also
    // fails.
    EXPECT_FALSE(db->SaveCarPicture(id, bmp)); // no profile row yet

    PAGEFIELDS page = ProfileValues(id);
    ASSERT_EQ(db->SaveCarProperty(page), PageSave::Inserted);
    EXPECT_FALSE(db->SaveCarPicture(id, home.Path() + "missing.bmp"));
    ASSERT_TRUE(db->SaveCarPicture(id, bmp));

    std::optional<CARPROPERTY> loaded = db->LoadCarProperty(id);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->Picture.size(), QSize(2, 2));
    EXPECT_EQ(loaded->Picture.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(loaded->Picture.pixel(1, 1), qRgb(10, 20, 30));

    db->Close();
    {
        CAdoConnection raw;
        ASSERT_TRUE(raw.Open(DatabaseFilePath(), kTestPassword));
        auto rs = raw.Execute("SELECT length(Picture) AS n FROM CarProperty");
        int stored = 0;
        rs->GetValueLong("n", stored);
        // The stored length equals the file's size in bytes, so the picture is stored as the whole
        // file rather than re-encoded.
        EXPECT_EQ(stored, FileBytes(bmp).size());
    }
    ASSERT_TRUE(db->OpenDatabase());

    // A stored file that is no BMP loads as no picture.
    QFile text(home.Path() + "note.bmp");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a bitmap");
    text.close();
    // Any readable file is accepted for storing. Only loading decodes the bytes, and bytes that
    // are not a BMP give a null picture.
    ASSERT_TRUE(db->SaveCarPicture(id, text.fileName()));
    loaded = db->LoadCarProperty(id);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->Picture.isNull());
}
