// The car profile and purchase pages of the settings sheet: loading for the
// current car, storing on Apply and OK, the totals and the picture upload.

#include "settings_fixture.h"
#include "shell/settings/car_picture_frame.h"
#include "shell/settings/page_base_info.h"
#include "shell/settings/page_buy_info.h"
#include "shell/settings/page_car_manage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>

namespace {

// Adds typed access to the two car pages, and helpers that read back what was stored and upload a
// picture through the profile page's button.
class CarPagesTest : public SettingsTest {
protected:
    // These are typed shortcuts to the sheet's pages at the profile and purchase indexes.
    CPageBaseInfo& Profile() { return *PageOf<CPageBaseInfo>(SettingsPage::BaseInfo); }
    CPageBuyInfo& Purchase() { return *PageOf<CPageBuyInfo>(SettingsPage::BuyInfo); }

    // A car with no stored profile reads as a default CARPROPERTY, so its fields compare as empty
    // or zero.
    CARPROPERTY StoredProfile(const QString& carId) {
        return frame.Database().LoadCarProperty(carId).value_or(CARPROPERTY());
    }

    // Writes an image of the given size and format under name in the data home.
    QString ImageFile(const QString& name, QSize size, const char* format) {
        // The file is filled with one solid colour. The format argument decides the encoding
        // actually written, so a file with a .bmp name can hold another format.
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        const QString path = frame.home.Path() + name;
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    // Queues the path as the file dialog's answer, then clicks the button that opens the dialog.
    // An empty path is how the tests model a cancelled dialog.
    void Upload(const QString& path) {
        frame.fileAnswers.push_back(path);
        Profile().PictureButton()->click();
    }
};

// Each page is entered with no current car. It shows one error prompt and keeps its body disabled.
// After a car is made current on the car page, returning enables the body with no second prompt.
TEST_F(CarPagesTest, WithoutCurrentCarThePagesStayDisabledUntilOneIsMadeCurrent) {
    frame.Database().AddCar(QStringLiteral("捷达"));
    for (SettingsPage page : {SettingsPage::BaseInfo, SettingsPage::BuyInfo}) {
        // Clearing the current car and the prompts at the start of each round keeps the two rounds
        // independent.
        frame.Database().SetCurrentCar(QString());
        frame.prompts.Clear();
        Open(page);
        // The body is taken once and checked both before and after the car becomes current.
        QWidget* body = page == SettingsPage::BaseInfo ? Profile().Body() : Purchase().Body();
        ClickTree(page);
        // The page is still shown; only its body refuses editing.
        EXPECT_EQ(sheet->ActiveIndex(), int(page));
        EXPECT_EQ(frame.prompts.Texts(), QStringList{"没有被选择的车辆！"});
        EXPECT_EQ(frame.prompts.Requests()[0].icon, PromptIcon::Error);
        EXPECT_FALSE(body->isEnabled());

        ClickTree(SettingsPage::CarManage);
        auto* carPage = PageOf<CPageCarManage>(SettingsPage::CarManage);
        // The only car is in row 0.
        carPage->CarListBox()->setCurrentRow(0);
        carPage->SetCurrentButton()->click();
        ClickTree(page);
        EXPECT_TRUE(body->isEnabled());
        // The count stays at the first prompt, so returning raised no new one.
        EXPECT_EQ(frame.prompts.Requests().size(), 1u);
    }
}

TEST_F(CarPagesTest, AnotherCurrentCarIsShownWithItsOwnEmptyProfile) {
    const QString first = frame.AddCurrentCar(QStringLiteral("宝来"));
    // Values are stored as text; FuelVolume comes back shown with two decimals.
    PAGEFIELDS fields{first, {{"Manufacture", "一汽大众"}, {"FuelVolume", "55"}}, {}};
    ASSERT_EQ(frame.Database().SaveCarProperty(fields), PageSave::Inserted);
    frame.Database().AddCar(QStringLiteral("捷达"));

    Open(SettingsPage::BaseInfo);
    EXPECT_EQ(Profile().Edit("Manufacture")->text(), QStringLiteral("一汽大众"));
    EXPECT_EQ(Profile().Edit("FuelVolume")->text(), QStringLiteral("55.00"));

    ClickTree(SettingsPage::CarManage);
    auto* carPage = PageOf<CPageCarManage>(SettingsPage::CarManage);
    carPage->CarListBox()->setCurrentRow(0); // 捷达, the newest
    carPage->SetCurrentButton()->click();
    // Returning reloads the page for the new current car, which has no profile, so the first car's
    // values must not remain in the fields.
    ClickTree(SettingsPage::BaseInfo);
    EXPECT_TRUE(Profile().Edit("Manufacture")->text().isEmpty());
    EXPECT_TRUE(Profile().Edit("FuelVolume")->text().isEmpty());
}

// Apply starts disabled, is enabled by an edit, inserts the profile on first use, then disables
// itself and leaves the sheet open.
TEST_F(CarPagesTest, ProfileIsInsertedOnFirstApplyThenOnlyChangedFieldsAreWritten) {
    const QString car = frame.AddCurrentCar(QStringLiteral("宝来"));
    Open(SettingsPage::BaseInfo);
    EXPECT_FALSE(sheet->ApplyButton()->isEnabled());
    Type(Profile().Edit("Manufacture"), QStringLiteral("一汽"));
    Type(Profile().Edit("FuelVolume"), QStringLiteral("55"));
    // The fuel type box is editable, so its line edit is cleared and typed into like any other
    // field.
    Profile().FuelTypeBox()->lineEdit()->clear();
    Type(Profile().FuelTypeBox()->lineEdit(), QStringLiteral("E10乙醇汽油"));
    EXPECT_TRUE(sheet->ApplyButton()->isEnabled());
    sheet->ApplyButton()->click();
    EXPECT_FALSE(sheet->ApplyButton()->isEnabled());
    EXPECT_TRUE(sheet->isVisible());

    CARPROPERTY stored = StoredProfile(car);
    EXPECT_EQ(stored.Manufacture, QStringLiteral("一汽"));
    EXPECT_DOUBLE_EQ(stored.FuelVolume, 55);
    EXPECT_EQ(stored.FuelType, QStringLiteral("E10乙醇汽油"));

    // A second sheet changes the model meanwhile; the first writes only what
    // its user changed, so the model survives.
    {
        // A second sheet on the same frame stores CarType while the first is still open; its scope
        // closes it before the first goes on.
        auto other = CreateSettingsSheet(frame, &frame.window, SettingsPage::BaseInfo);
        auto* page = qobject_cast<CPageBaseInfo*>(other->Page(int(SettingsPage::BaseInfo)));
        Type(page->Edit("CarType"), QStringLiteral("宝来1.6"));
        other->OkButton()->click();
    }
    Profile().Edit("Manufacture")->clear();
    Type(Profile().Edit("Manufacture"), QStringLiteral("一汽大众"));
    // OK stores and closes. Only Manufacture changed in this sheet, so the CarType written by the
    // other sheet is kept.
    sheet->OkButton()->click();
    EXPECT_FALSE(sheet->isVisible());
    stored = StoredProfile(car);
    EXPECT_EQ(stored.Manufacture, QStringLiteral("一汽大众"));
    EXPECT_EQ(stored.CarType, QStringLiteral("宝来1.6"));

    // Reopening reads both values back from storage.
    Open(SettingsPage::BaseInfo);
    EXPECT_EQ(Profile().FuelTypeBox()->currentText(), QStringLiteral("E10乙醇汽油"));
    EXPECT_EQ(Profile().Edit("CarType")->text(), QStringLiteral("宝来1.6"));
}

// In a fresh sheet, one keystroke in any profile or purchase field, or a step of the buy date,
// enables Apply.
TEST_F(CarPagesTest, TypingInAnyFieldOfEitherPageEnablesApply) {
    frame.AddCurrentCar(QStringLiteral("宝来"));
    const QStringList profileColumns{"Manufacture", "CarType",   "VIN",   "BodyColor",
                                     "MotorID",     "Emission",  "CarNo", "FuelVolume",
                                     "MeterRules",  "BatteryKWh"};
    const QStringList purchaseColumns{"BuyMiles",     "CarPrice",    "CarTax",    "InsuAmount",
                                      "CarLicense",   "InsuCompany", "InsuNote",  "InsuTouchInfo",
                                      "LoanBank",     "LoanAmount",  "LoanYears", "LoanInterest",
                                      "LoanTouchInfo"};
    // Each field in a fresh sheet: the page, the field's name, the field.
    struct Field {
        SettingsPage page;
        QString name;
        // The widget is looked up after each Open, so it belongs to the sheet just opened.
        std::function<QWidget*()> widget;
    };
    std::vector<Field> fields;
    for (const QString& column : profileColumns)
        fields.push_back(
            {SettingsPage::BaseInfo, column, [=, this] { return Profile().Edit(column); }});
    fields.push_back({SettingsPage::BaseInfo, "FuelType",
                      [this] { return Profile().FuelTypeBox()->lineEdit(); }});
    for (const QString& column : purchaseColumns)
        fields.push_back(
            {SettingsPage::BuyInfo, column, [=, this] { return Purchase().Edit(column); }});
    // Apply must start disabled in each fresh sheet, so only the typed key can have enabled it.
    for (const Field& field : fields) {
        Open(field.page);
        ASSERT_NE(field.widget(), nullptr) << field.name.toStdString();
        EXPECT_FALSE(sheet->ApplyButton()->isEnabled()) << field.name.toStdString();
        Type(field.widget(), QStringLiteral("7"));
        EXPECT_TRUE(sheet->ApplyButton()->isEnabled()) << field.name.toStdString();
    }
    Open(SettingsPage::BuyInfo);
    // Up on the date edit steps the date, which counts as a change.
    QTest::keyClick(Purchase().BuyDateEdit(), Qt::Key_Up);
    EXPECT_TRUE(sheet->ApplyButton()->isEnabled());
}

TEST_F(CarPagesTest, PurchaseTotalsShowWhatWasStored) {
    const QString car = frame.AddCurrentCar(QStringLiteral("宝来"));
    Open(SettingsPage::BuyInfo);
    // Totals are read-only and show 0.00 before anything is stored.
    EXPECT_EQ(Purchase().PurchaseTotalEdit()->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(Purchase().PurchaseTotalEdit()->isReadOnly());
    const std::pair<const char*, const char*> typed[] = {
        {"CarPrice", "100000"}, {"CarTax", "8547"},      {"CarLicense", "500"},
        {"InsuAmount", "4000"}, {"LoanAmount", "50000"}, {"LoanInterest", "3000"}};
    for (const auto& [column, text] : typed)
        Type(Purchase().Edit(column), text);
    sheet->ApplyButton()->click();
    // The purchase total is price + tax + licence + insurance: 100000 + 8547 + 500 + 4000 =
    // 113047. The repayment total is loan + interest: 50000 + 3000 = 53000.
    EXPECT_EQ(Purchase().PurchaseTotalEdit()->text(), QStringLiteral("113047.00"));
    EXPECT_EQ(Purchase().RepaymentTotalEdit()->text(), QStringLiteral("53000.00"));

    const PURCHASEINFO stored = frame.Database().LoadPurchaseInfo(car).value_or(PURCHASEINFO());
    EXPECT_DOUBLE_EQ(stored.CarPrice, 100000);
    // An untouched date picker stores the fixture's current day in slash-separated form.
    EXPECT_EQ(stored.BuyDateText, QStringLiteral("2012/03/15")); // the picker starts at today

    // Later changes update what was stored, and the totals follow.
    Purchase().Edit("CarTax")->clear();
    // Tax goes from 8547 to 9000.5, so after reopening the total rises by 453.5 to 113500.50, and
    // the field shows the stored two-decimal form.
    Type(Purchase().Edit("CarTax"), QStringLiteral("9000.5"));
    sheet->OkButton()->click();
    Open(SettingsPage::BuyInfo);
    EXPECT_EQ(Purchase().Edit("CarTax")->text(), QStringLiteral("9000.50"));
    EXPECT_EQ(Purchase().PurchaseTotalEdit()->text(), QStringLiteral("113500.50"));
    EXPECT_EQ(Purchase().BuyDateEdit()->date(), QDate(2012, 3, 15));
}

TEST_F(CarPagesTest, ProfileNumbersShowAsStoredAndTextThatIsNoNumberIsRefused) {
    const QString car = frame.AddCurrentCar(QStringLiteral("宝来"));
    Open(SettingsPage::BaseInfo);
    // Full-width digits are read as ordinary ones, so this text is stored as 60.5 once the other
    // field is valid.
    Type(Profile().Edit("FuelVolume"), QStringLiteral("６０.5"));
    Type(Profile().Edit("MeterRules"), QStringLiteral("abc"));
    // One field that is not a number stops the whole Apply. The prompt names the field and the
    // text, and nothing is stored, not even the valid FuelVolume.
    sheet->ApplyButton()->click();
    EXPECT_EQ(frame.prompts.Texts(),
              QStringList{"“油表量程(格)”应当是一个数值，“abc”不是数值，没有保存！"});
    EXPECT_EQ(StoredProfile(car).FuelVolume, 0) << "nothing is stored";
    // The bad text stays for the user to correct, and Apply stays enabled.
    EXPECT_EQ(Profile().Edit("MeterRules")->text(), QStringLiteral("abc"));
    EXPECT_TRUE(sheet->ApplyButton()->isEnabled());

    frame.prompts.Clear();
    Profile().Edit("MeterRules")->clear();
    Type(Profile().Edit("MeterRules"), QStringLiteral("8"));
    sheet->ApplyButton()->click();
    EXPECT_TRUE(frame.prompts.Texts().isEmpty());
    // After a valid Apply, both fields show the stored value with two decimals.
    EXPECT_EQ(Profile().Edit("FuelVolume")->text(), QStringLiteral("60.50"));
    EXPECT_EQ(Profile().Edit("MeterRules")->text(), QStringLiteral("8.00"));
    EXPECT_DOUBLE_EQ(StoredProfile(car).FuelVolume, 60.5);
    EXPECT_DOUBLE_EQ(StoredProfile(car).MeterRules, 8);
}

// The energy type is chosen from the five types (an older car shows fuel and
// keeps its empty text until another is chosen); the battery is a number
// like the tank; both are stored with the profile.
TEST_F(CarPagesTest, EnergyTypeAndBatteryAreChosenCheckedAndStored) {
    const QString car = frame.AddCurrentCar(QStringLiteral("秦"));
    PAGEFIELDS older;
    older.CarID = car;
    older.Values.insert("Manufacture", QStringLiteral("比亚迪"));
    // The profile is saved with no EnergyType, as an older car's would be.
    ASSERT_EQ(frame.Database().SaveCarProperty(older), PageSave::Inserted);
    ASSERT_TRUE(StoredProfile(car).EnergyType.isEmpty());

    Open(SettingsPage::BaseInfo);
    QComboBox* energy = Profile().EnergyTypeBox();
    // The box is not editable, so only the five listed types can be chosen.
    EXPECT_FALSE(energy->isEditable());
    QStringList items;
    for (int i = 0; i < energy->count(); ++i)
        items << energy->itemText(i);
    EXPECT_EQ(items, QStringList({"燃油", "纯电动", "插电式混合动力", "增程式", "油电混合"}));
    // An empty stored type shows the first item without counting as a change, so Apply stays
    // disabled.
    EXPECT_EQ(energy->currentText(), QStringLiteral("燃油"));
    EXPECT_FALSE(sheet->ApplyButton()->isEnabled());

    // Another field changed: the energy type is not written.
    Type(Profile().Edit("CarType"), QStringLiteral("秦PLUS"));
    sheet->ApplyButton()->click();
    EXPECT_EQ(StoredProfile(car).CarType, QStringLiteral("秦PLUS"));
    // Only changed fields are written, so the type merely shown was not stored.
    EXPECT_TRUE(StoredProfile(car).EnergyType.isEmpty());

    // The keyboard walks down the fields as they stand.
    Profile().FuelTypeBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), energy);
    // Two Down presses from the first item select the third, which is a real change and enables
    // Apply.
    QTest::keyClick(energy, Qt::Key_Down);
    QTest::keyClick(energy, Qt::Key_Down);
    EXPECT_EQ(energy->currentText(), QStringLiteral("插电式混合动力"));
    EXPECT_TRUE(sheet->ApplyButton()->isEnabled());
    QTest::keyClick(energy, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Profile().Edit("BatteryKWh"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Profile().PictureButton());

    EXPECT_EQ(Profile().Edit("BatteryKWh")->text(), QStringLiteral("0.00")) << "as stored";
    Profile().Edit("BatteryKWh")->clear();
    Type(Profile().Edit("BatteryKWh"), QStringLiteral("abc"));
    // A battery value that is not a number stops Apply with a prompt, stores nothing including the
    // changed energy type, and moves focus back to the field.
    sheet->ApplyButton()->click();
    EXPECT_EQ(frame.prompts.Texts(),
              QStringList{"“电池容量(kWh)”应当是一个数值，“abc”不是数值，没有保存！"});
    EXPECT_TRUE(StoredProfile(car).EnergyType.isEmpty()) << "nothing is stored";
    EXPECT_EQ(QApplication::focusWidget(), Profile().Edit("BatteryKWh"));

    frame.prompts.Clear();
    Profile().Edit("BatteryKWh")->clear();
    Type(Profile().Edit("BatteryKWh"), QStringLiteral("18.3"));
    // OK with a valid battery value stores both the chosen type and 18.3.
    sheet->OkButton()->click();
    EXPECT_TRUE(frame.prompts.Texts().isEmpty());
    const CARPROPERTY stored = StoredProfile(car);
    EXPECT_EQ(stored.EnergyType, QStringLiteral("插电式混合动力"));
    EXPECT_DOUBLE_EQ(stored.BatteryKWh, 18.3);

    Open(SettingsPage::BaseInfo);
    EXPECT_EQ(Profile().EnergyTypeBox()->currentText(), QStringLiteral("插电式混合动力"));
    EXPECT_EQ(Profile().Edit("BatteryKWh")->text(), QStringLiteral("18.30"));
    // The reloaded page matches storage, so no change is pending.
    EXPECT_FALSE(sheet->ApplyButton()->isEnabled());
}

TEST_F(CarPagesTest, PurchaseNumbersShowAsStoredAfterApply) {
    const QString car = frame.AddCurrentCar(QStringLiteral("宝来"));
    Open(SettingsPage::BuyInfo);
    const struct {
        const char* column;
        QString typed, shown;
        double PURCHASEINFO::*field;
        double stored;
    } cases[] = {
        {"CarPrice", "0", "0.00", &PURCHASEINFO::CarPrice, 0},
        {"CarTax", "1,000.5", "1000.50", &PURCHASEINFO::CarTax, 1000.5},
        {"InsuAmount", "１２３", "123.00", &PURCHASEINFO::InsuAmount, 123},
        {"CarLicense", "－５", "-5.00", &PURCHASEINFO::CarLicense, -5},
        {"LoanAmount", "12,345,678.9元", "12345678.90", &PURCHASEINFO::LoanAmount, 12345678.9},
    };
    // Thousands separators, full-width digits and minus sign, and a trailing non-digit character
    // are all read as numbers; after Apply every field shows two decimals.
    for (const auto& c : cases)
        Type(Purchase().Edit(c.column), c.typed);
    sheet->ApplyButton()->click();
    EXPECT_TRUE(frame.prompts.Texts().isEmpty());
    PURCHASEINFO stored = frame.Database().LoadPurchaseInfo(car).value_or(PURCHASEINFO());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(Purchase().Edit(c.column)->text(), c.shown);
        EXPECT_DOUBLE_EQ(stored.*c.field, c.stored);
    }
    // Total = 0 + 1000.5 + (-5) + 123 = 1118.5; the loan amount is not part of it.
    EXPECT_EQ(Purchase().PurchaseTotalEdit()->text(), QStringLiteral("1118.50"));

    // A number too large to show is refused; the page keeps what was typed.
    Purchase().Edit("CarPrice")->clear();
    // 1e308 parses as a number but exceeds the limit named in the prompt, an absolute value below
    // 10^12, so Apply refuses it.
    Type(Purchase().Edit("CarPrice"), QStringLiteral("1e308"));
    sheet->ApplyButton()->click();
    EXPECT_EQ(frame.prompts.Texts(),
              QStringList{"数值太大，请输入绝对值小于 1000000000000 的数值！"});
    EXPECT_EQ(Purchase().Edit("CarPrice")->text(), QStringLiteral("1e308"));
    EXPECT_TRUE(sheet->ApplyButton()->isEnabled());
    stored = frame.Database().LoadPurchaseInfo(car).value_or(PURCHASEINFO());
    // The refused Apply stored nothing, so CarPrice keeps the 0 stored earlier.
    EXPECT_EQ(stored.CarPrice, 0);
}

TEST_F(CarPagesTest, PictureFilesAreCheckedAndAcceptedOnesStoredAtOnce) {
    const QString car = frame.AddCurrentCar(QStringLiteral("宝来"));
    PAGEFIELDS fields{car, {}, {}};
    // An existing profile row lets an uploaded picture be stored at once.
    ASSERT_EQ(frame.Database().SaveCarProperty(fields), PageSave::Inserted);
    Open(SettingsPage::BaseInfo);
    EXPECT_EQ(Profile().PictureButton()->text(), QStringLiteral("上传图片"));
    EXPECT_TRUE(Profile().PictureFrame()->ShowsNoPicture());

    // 300 by 150 is accepted. One pixel more in either direction is refused, as the cases below
    // show.
    Upload(ImageFile("largest.bmp", QSize(300, 150), "BMP"));
    EXPECT_TRUE(frame.prompts.Requests().empty());
    EXPECT_EQ(StoredProfile(car).Picture.size(), QSize(300, 150));
    EXPECT_EQ(Profile().PictureFrame()->Picture().size(), QSize(300, 150));
    EXPECT_EQ(Profile().PictureButton()->text(), QStringLiteral("修改图片"));

    const struct {
        QString file;
        QSize size;
        const char* format;
        QString message;
    } refused[] = {
        {"wide.bmp", {301, 150}, "BMP", "图片尺寸过大，请裁剪后再重新上传！"},
        {"tall.bmp", {300, 151}, "BMP", "图片尺寸过大，请裁剪后再重新上传！"},
        {"photo.bmp", {200, 100}, "JPG", "加载图片失败，请确认图片格式为BMP！"},
    };
    for (const auto& c : refused) {
        frame.prompts.Clear();
        Upload(ImageFile(c.file, c.size, c.format));
        EXPECT_EQ(frame.prompts.Texts(), QStringList{c.message}) << c.file.toStdString();
        // A refused file leaves both the stored and the shown picture unchanged.
        EXPECT_EQ(StoredProfile(car).Picture.size(), QSize(300, 150));
        EXPECT_EQ(Profile().PictureFrame()->Picture().size(), QSize(300, 150));
    }

    frame.prompts.Clear();
    // An empty path is a cancel, which shows no prompt and changes nothing.
    Upload(QString()); // the dialog was cancelled
    EXPECT_TRUE(frame.prompts.Requests().empty());
    EXPECT_EQ(StoredProfile(car).Picture.size(), QSize(300, 150));
}

TEST_F(CarPagesTest, PictureChosenBeforeTheProfileExistsIsStoredWithIt) {
    const QString car = frame.AddCurrentCar(QStringLiteral("宝来"));
    Open(SettingsPage::BaseInfo);
    Upload(ImageFile("car.bmp", QSize(150, 75), "BMP"));
    EXPECT_EQ(Profile().PictureFrame()->Picture().size(), QSize(150, 75));
    // With no profile row yet, the page holds the picture and stores nothing until OK creates the
    // profile with it.
    EXPECT_TRUE(StoredProfile(car).Picture.isNull());

    sheet->OkButton()->click();
    EXPECT_EQ(StoredProfile(car).Picture.size(), QSize(150, 75));
}

TEST_F(CarPagesTest, NothingIsStoredForACarDeletedWhileTheSheetWasOpen) {
    frame.Database().AddCar(QStringLiteral("捷达"));                 // CAR0001
    const QString old = frame.AddCurrentCar(QStringLiteral("宝来")); // CAR0002
    // Both pages get unsaved edits for the current car before that car is deleted.
    Open(SettingsPage::BaseInfo);
    Type(Profile().Edit("Manufacture"), QStringLiteral("一汽"));
    ClickTree(SettingsPage::BuyInfo);
    Type(Purchase().Edit("CarPrice"), QStringLiteral("100000"));

    // The user replaces the car: 捷达 becomes current, 宝来 is deleted.
    ClickTree(SettingsPage::CarManage);
    auto* carPage = PageOf<CPageCarManage>(SettingsPage::CarManage);
    // Newest first: row 1 is the older car, which is made current so that row 0, the car being
    // edited, can be deleted.
    carPage->CarListBox()->setCurrentRow(1);
    carPage->SetCurrentButton()->click();
    carPage->CarListBox()->setCurrentRow(0);
    // The scripted answer confirms the delete prompt.
    frame.prompts.Queue(PromptAnswer::Ok);
    carPage->DeleteButton()->click();
    // OK must drop the pending edits of the deleted car instead of writing them.
    sheet->OkButton()->click();
    EXPECT_FALSE(sheet->isVisible());

    // The next new car gets the freed identifier and must start empty.
    frame.Database().AddCar(QStringLiteral("速腾"));
    const std::vector<CARLIST> cars =
        frame.Database().GetCarList().value_or(std::vector<CARLIST>());
    // The new car reuses the deleted car's identifier, so anything OK wrote for the old car would
    // show up here.
    ASSERT_EQ(cars.front().CarID, old);
    EXPECT_TRUE(StoredProfile(old).Manufacture.isEmpty());
    const PURCHASEINFO purchase = frame.Database().LoadPurchaseInfo(old).value_or(PURCHASEINFO());
    EXPECT_DOUBLE_EQ(purchase.CarPrice, 0);
}

} // namespace
