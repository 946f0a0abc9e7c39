// Start-up of the store: creating, opening and refusing the database file.

#include "database/car_energy.h"
#include "database/car_schema.h"
#include "database/database_file_check.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QRandomGenerator>

namespace {

// "name TYPE" of every column, in order, as the file declares them.
QStringList DeclaredColumns(const QString& path, const QString& table) {
    CAdoConnection raw;
    if (!raw.Open(path, kTestPassword))
        return {};
    auto rs = raw.Execute(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    QStringList columns;
    for (; rs && !rs->IsEOF(); rs->MoveNext()) {
        QString name, type;
        rs->GetValueString(QStringLiteral("name"), name);
        rs->GetValueString(QStringLiteral("type"), type);
        columns << name + QLatin1Char(' ') + type;
    }
    return columns;
}

// Only entries whose TABLE_TYPE is "TABLE" are kept. The list is sorted so it can be compared with
// AllTableNames, which is sorted the same way.
QStringList UserTables(const QString& path) {
    CAdoConnection raw;
    if (!raw.Open(path, kTestPassword))
        return {};
    auto rs = raw.OpenSchemaTables();
    QStringList tables;
    for (; rs && !rs->IsEOF(); rs->MoveNext()) {
        QString name, type;
        rs->GetValueString(QStringLiteral("TABLE_NAME"), name);
        rs->GetValueString(QStringLiteral("TABLE_TYPE"), type);
        if (type == QLatin1String("TABLE"))
            tables << name;
    }
    tables.sort();
    return tables;
}

// These are the names from the schema definition the store creates its tables from, sorted for
// comparison with UserTables.
QStringList AllTableNames() {
    QStringList names;
    for (const CMyTable& table : CarSchemaTables())
        names << table.Name;
    names.sort();
    return names;
}

} // namespace

TEST_F(StoreTest, FirstStartCreatesKeyedFileWithTwelveTablesSilently) {
    // The config folder must not exist yet, so this start has to create the folder and the file
    // itself.
    ASSERT_FALSE(QDir(home.ConfigPath()).exists());
    auto db = Start();

    const QString path = home.ConfigPath() + "CAR.mdb";
    EXPECT_TRUE(db->IsOpen());
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join('|').toStdString();
    // The folder holds exactly one file afterwards, with no journal, backup or other side file.
    EXPECT_EQ(QDir(home.ConfigPath()).entryList(QDir::Files), QStringList{"CAR.mdb"});

    // Encrypted from the first byte: no plain SQLite header, no plain open.
    const QByteArray header = FileBytes(path).left(16);
    EXPECT_EQ(header.size(), 16);
    // An unencrypted SQLite file starts with these 16 bytes, so any other header means the file is
    // encrypted from the start.
    EXPECT_NE(header, QByteArray("SQLite format 3\0", 16));
    CAdoConnection plain;
    // The file must fail to open both with no key and with a different key.
    EXPECT_FALSE(plain.Open(path, QString()));
    CAdoConnection wrong;
    EXPECT_FALSE(wrong.Open(path, QStringLiteral("fjord2")));

    EXPECT_EQ(UserTables(path), AllTableNames());
    // value_or(QString()) turns both a failed read and an empty id into an empty string, so either
    // one passes.
    EXPECT_TRUE(db->GetCurrentCarID().value_or(QString()).isEmpty());
    const std::vector<CARLIST> cars = db->GetCarList().value_or(std::vector<CARLIST>());
    EXPECT_TRUE(cars.empty());

    // The store works on that very file.
    CCarDatabase reader(prompts.Function(), kTestPassword);
    reader.SetFilePath(path);
    ASSERT_TRUE(reader.OpenDatabase());
    ASSERT_TRUE(db->AddCar("甲"));
    EXPECT_EQ(reader.GetCarList().value_or(std::vector<CARLIST>()).size(), 1u);
}

TEST_F(StoreTest, TablesHaveExactColumnsInOrder) {
    Start();
    const QString path = DatabaseFilePath();
    const struct {
        const char* table;
        const char* columns;
    } cases[] = {
        {"CarList", "CarID TEXT(10),Name TEXT(255),Used TEXT(10),Reserved1 TEXT(32),"
                    "Reserved2 TEXT(32)"},
        {"CarProperty",
         "CarID TEXT(10),Manufacture TEXT(255),CarType TEXT(128),VIN TEXT(255),MotorID TEXT(128),"
         "BodyColor TEXT(64),CarNo TEXT(64),FuelType TEXT(64),Emission TEXT(64),FuelVolume DOUBLE,"
         "MeterRules DOUBLE,CurMiles DOUBLE,Picture BLOB,Reserved1 TEXT(32),Reserved2 TEXT(32),"
         "Reserved3 TEXT(32),Reserved4 TEXT(32),EnergyType TEXT(32),BatteryKWh DOUBLE"},
        {"PurchaseInfo",
         "CarID TEXT(10),BuyDate TEXT(32),InsuCompany TEXT(255),InsuNote TEXT(255),"
         "InsuTouchInfo TEXT(255),LoanBank TEXT(255),LoanTouchInfo TEXT(255),BuyMiles DOUBLE,"
         "CarPrice DOUBLE,CarLicense DOUBLE,CarTax DOUBLE,InsuAmount DOUBLE,LoanAmount DOUBLE,"
         "LoanYears DOUBLE,LoanInterest DOUBLE,Reserved1 TEXT(32),Reserved2 TEXT(32),"
         "Reserved3 TEXT(32),Reserved4 TEXT(32)"},
        {"Refuel", "CarID TEXT(10),RecID TEXT(10),DateTimee TEXT(32),Mark TEXT(255),Miles DOUBLE,"
                   "Amount DOUBLE,Price DOUBLE,FuelMeter1 DOUBLE,FuelMeter2 DOUBLE,"
                   "Reserved1 TEXT(32),Reserved2 TEXT(32),Reserved3 TEXT(32),Reserved4 TEXT(32)"},
        {"Repair", "CarID TEXT(10),RecID TEXT(10),DateTimee TEXT(32),Mark TEXT(255),"
                   "Content TEXT(255),Provider TEXT(255),Miles DOUBLE,Amount DOUBLE,"
                   "Reserved1 TEXT(32),Reserved2 TEXT(32),Reserved3 TEXT(32)"},
        {"Maintain", "CarID TEXT(10),RecID TEXT(10),DateTimee TEXT(32),Mark TEXT(255),"
                     "Content TEXT(255),Provider TEXT(255),Miles DOUBLE,Amount DOUBLE,"
                     "Reserved1 TEXT(32),Reserved2 TEXT(32),Reserved3 TEXT(32)"},
        {"Accident", "CarID TEXT(10),RecID TEXT(10),DateTimee TEXT(32),Mark TEXT(255),"
                     "Content TEXT(255),Miles DOUBLE,Amount DOUBLE,Reserved1 TEXT(32),"
                     "Reserved2 TEXT(32),Reserved3 TEXT(32)"},
        {"DailyCost", "CarID TEXT(10),RecID TEXT(10),DateTimee TEXT(32),Mark TEXT(255),"
                      "Content TEXT(255),Miles DOUBLE,Amount DOUBLE,Reserved1 TEXT(32),"
                      "Reserved2 TEXT(32),Reserved3 TEXT(32)"},
        {"CarLog", "CarID TEXT(10),RecID TEXT(10),DateTimee TEXT(32),Mark TEXT(255),Miles DOUBLE,"
                   "Reserved1 TEXT(32),Reserved2 TEXT(32),Reserved3 TEXT(32)"},
        {"Accessory", "CarID TEXT(10),RecID TEXT(10),DateTimee TEXT(32),Mark TEXT(255),"
                      "Name TEXT(255),Provider TEXT(255),Miles DOUBLE,Countt DOUBLE,Price DOUBLE,"
                      "Reserved1 TEXT(32),Reserved2 TEXT(32),Reserved3 TEXT(32),"
                      "Reserved4 TEXT(32)"},
        {"InputHistory", "CarID TEXT(10),RecID TEXT(10),Content TEXT(128),ClassName TEXT(32),"
                         "ClassID INTEGER,Reserved1 TEXT(32),Reserved2 TEXT(32)"},
        {"Reminder", "CarID TEXT(10),RecID TEXT(10),Content TEXT(255),DueDate TEXT(32),"
                     "DueMiles DOUBLE,RepeatMonths DOUBLE,RepeatMiles DOUBLE,WarnDays DOUBLE,"
                     "WarnMiles DOUBLE,DoneDate TEXT(32),Mark TEXT(255),Reserved1 TEXT(32),"
                     "Reserved2 TEXT(32),Reserved3 TEXT(32)"},
        {"Charge", "CarID TEXT(10),RecID TEXT(10),DateTimee TEXT(32),Mark TEXT(255),Miles DOUBLE,"
                   "Amount DOUBLE,Price DOUBLE,KWh DOUBLE,SocBefore DOUBLE,SocAfter DOUBLE,"
                   "ChargeMode TEXT(32),Reserved1 TEXT(32),Reserved2 TEXT(32),Reserved3 TEXT(32),"
                   "Reserved4 TEXT(32)"},
    };
    // Every table is expected to begin with the column "NO INTEGER", so it is put in front of each
    // listed set. The list is split on ',' alone, so the strings must have no space after a comma.
    for (const auto& c : cases) {
        const QStringList expected =
            QStringList{"NO INTEGER"} + QString::fromLatin1(c.columns).split(',');
        EXPECT_EQ(DeclaredColumns(path, c.table), expected) << c.table;
    }
}

TEST_F(StoreTest, SecondStartKeepsDataAndCreatesNothing) {
    {
        auto db = Start();
        AddCar(*db, "甲");
    }
    const QByteArray before = FileBytes(DatabaseFilePath());
    auto db = Start();
    EXPECT_TRUE(prompts.Texts().isEmpty());
    const std::vector<CARLIST> cars = db->GetCarList().value_or(std::vector<CARLIST>());
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0].Name, "甲");
    // The store is closed before the bytes are compared again. Equal bytes show that the second
    // start created and rewrote nothing.
    db->Close();
    EXPECT_EQ(FileBytes(DatabaseFilePath()), before);
}

TEST_F(StoreTest, MissingTablesAreCreatedAndExistingOnesKept) {
    QDir().mkpath(home.ConfigPath());
    const QString path = DatabaseFilePath();
    {
        CAdoConnection creator;
        // CreateNew gives a keyed file with no tables. InputHistory is then made with a column
        // unlike the schema's, and one row is put in it.
        ASSERT_TRUE(creator.Open(path, kTestPassword, CAdoConnection::OpenMode::CreateNew));
    }
    RawExec(path, {"CREATE TABLE InputHistory (Other TEXT)",
                   "INSERT INTO InputHistory (Other) VALUES ('kept')"});

    auto db = Start();
    EXPECT_TRUE(prompts.Texts().isEmpty());
    EXPECT_EQ(UserTables(path), AllTableNames());
    db->Close();
    // The store must leave the existing InputHistory as it found it: its single foreign column and
    // its row stay, with nothing added. The other tables are created next to it.
    EXPECT_EQ(DeclaredColumns(path, "InputHistory"), QStringList{"Other TEXT"});
    CAdoConnection raw;
    ASSERT_TRUE(raw.Open(path, kTestPassword));
    auto rs = raw.Execute("SELECT Other FROM InputHistory");
    QString kept;
    ASSERT_TRUE(rs && rs->GetValueString("Other", kept));
    EXPECT_EQ(kept, "kept");
}

// A file from before cars could charge: no charging journal, a profile
// without energy type and battery. It passes the file check as it is, and
// opening it adds what it lacks and keeps every row.
TEST_F(StoreTest, AFileFromBeforeChargingGainsItsTableAndColumnsOnOpening) {
    const QString path = DatabaseFilePath();
    QString carId;
    {
        auto db = Start();
        carId = AddCar(*db, "甲");
        PAGEFIELDS profile;
        profile.CarID = carId;
        profile.Values["CarType"] = "旧车";
        profile.Values["FuelVolume"] = "55";
        // NotDone is the result for a profile that was not saved, so any other result lets the
        // test go on.
        ASSERT_NE(db->SaveCarProperty(profile), PageSave::NotDone);
    }
    // These are the 18 columns the older CarProperty shares with the current one. NO is among
    // them, so the copied rows keep their numbers.
    const QString older =
        "NO, CarID, Manufacture, CarType, VIN, MotorID, BodyColor, CarNo, FuelType, Emission, "
        "FuelVolume, MeterRules, CurMiles, Picture, Reserved1, Reserved2, Reserved3, Reserved4";
    // The profile table is rebuilt in its older shape: rename it, create the old table, copy the
    // shared columns and drop the renamed table. The charging journal is dropped as well.
    RawExec(path,
            {"DROP TABLE Charge", "ALTER TABLE CarProperty RENAME TO Newer",
             "CREATE TABLE CarProperty (NO INTEGER PRIMARY KEY AUTOINCREMENT, CarID TEXT(10), "
             "Manufacture TEXT(255), CarType TEXT(128), VIN TEXT(255), MotorID TEXT(128), "
             "BodyColor TEXT(64), CarNo TEXT(64), FuelType TEXT(64), Emission TEXT(64), "
             "FuelVolume DOUBLE, MeterRules DOUBLE, CurMiles DOUBLE, Picture BLOB, "
             "Reserved1 TEXT(32), Reserved2 TEXT(32), Reserved3 TEXT(32), "
             "Reserved4 TEXT(32))",
             QString("INSERT INTO CarProperty (%1) SELECT %1 FROM Newer").arg(older),
             "DROP TABLE Newer"});
    ASSERT_EQ(CheckDatabaseFile(path, kTestPassword), DatabaseFileProblem::None);

    auto db = Start();
    EXPECT_TRUE(prompts.Texts().isEmpty());
    EXPECT_EQ(UserTables(path), AllTableNames());
    const QStringList profileColumns = DeclaredColumns(path, "CarProperty");
    // The two added columns must come last in CarProperty.
    EXPECT_EQ(profileColumns.mid(profileColumns.size() - 2),
              (QStringList{"EnergyType TEXT(32)", "BatteryKWh DOUBLE"}));
    const CARPROPERTY read = db->LoadCarProperty(carId).value_or(CARPROPERTY());
    EXPECT_EQ(read.CarType, "旧车");
    EXPECT_DOUBLE_EQ(read.FuelVolume, 55);
    // The old row has no energy type, and it reads as Fuel with a battery of 0.
    EXPECT_EQ(EnergyTypeOf(read.EnergyType), EnergyType::Fuel);
    EXPECT_DOUBLE_EQ(read.BatteryKWh, 0);

    PAGEFIELDS electric;
    electric.CarID = carId;
    electric.Last["CarType"] = "旧车";
    electric.Values["CarType"] = "旧车";
    electric.Values["EnergyType"] = "插电式混合动力";
    electric.Values["BatteryKWh"] = "18.3";
    // Saving an energy type and a battery size into the widened profile must work. The battery
    // text comes back with two decimals, so "18.3" is read back as "18.30".
    ASSERT_NE(db->SaveCarProperty(electric), PageSave::NotDone);
    const CARPROPERTY stored = db->LoadCarProperty(carId).value_or(CARPROPERTY());
    EXPECT_EQ(EnergyTypeOf(stored.EnergyType), EnergyType::PlugInHybrid);
    EXPECT_EQ(stored.BatteryKWhText, "18.30");

    CHARGEREC charge;
    charge.CarID = carId;
    // The new charging journal must take a record id, an insert, a listing and totals like any
    // other journal.
    charge.RecID = db->GetNewRecID(JournalTable::Charge);
    charge.DateTimee = "2026/12/01";
    charge.Miles = 1200;
    charge.Amount = 30.5;
    charge.KWh = 40.25;
    charge.SocBefore = 20;
    charge.SocAfter = 90;
    charge.ChargeMode = "快充";
    ASSERT_EQ(db->InsertJournalRecord(JournalTable::Charge, charge), InsertResult::Inserted);
    const std::vector<JOURNALREC> charges =
        db->ListJournal(JournalTable::Charge, carId).value_or(std::vector<JOURNALREC>());
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_DOUBLE_EQ(charges[0].KWh, 40.25);
    EXPECT_DOUBLE_EQ(charges[0].SocAfter, 90);
    EXPECT_EQ(charges[0].ChargeMode, "快充");
    const JOURNALTOTALS totals = db->ComputeJournalTotals(carId);
    EXPECT_DOUBLE_EQ(totals.ChargeEnergy, 40.25);
    EXPECT_DOUBLE_EQ(totals.ChargeAmount, 30.5);
}

TEST_F(StoreTest, TableDifferingOnlyInCaseFailsWithItsMessage) {
    QDir().mkpath(home.ConfigPath());
    {
        CAdoConnection creator;
        ASSERT_TRUE(
            creator.Open(DatabaseFilePath(), kTestPassword, CAdoConnection::OpenMode::CreateNew));
    }
    // SQLite table names ignore case, so a table called "carlist" keeps CarList from being
    // created.
    RawExec(DatabaseFilePath(), {"CREATE TABLE carlist (x)"});

    auto db = Start();
    // Exactly one prompt is expected, an error with this text and caption.
    ASSERT_EQ(prompts.Requests().size(), 1u);
    const PromptRequest& shown = prompts.Requests()[0];
    EXPECT_EQ(shown.text, "创建汽车列表数据库库表失败！");
    EXPECT_EQ(shown.caption, "Torvolan");
    EXPECT_EQ(shown.icon, PromptIcon::Error);
    // TableExists compares names with case: "carlist" exists and "CarList" does not. InputHistory
    // was still created after CarList failed, under its exact name.
    EXPECT_FALSE(db->TableExists("CarList"));
    EXPECT_TRUE(db->TableExists("carlist"));
    EXPECT_TRUE(db->TableExists("InputHistory"));
    EXPECT_FALSE(db->TableExists("inputhistory"));
    EXPECT_FALSE(db->TableExists("sqlite_sequence")); // engine tables never count
}

TEST_F(StoreTest, UnreadableFileIsReportedAndLeftByteForByte) {
    QDir().mkpath(home.ConfigPath());
    const QString path = DatabaseFilePath();
    // Seeding the generator with 7 gives the same 5000 bytes on every run.
    QByteArray noise(5000, '\0');
    QRandomGenerator random(7);
    for (char& c : noise)
        c = static_cast<char>(random.bounded(256));
    // Every case except the cut-short file expects this reason.
    const char* const kOtherKey = "密钥不符（文件用其他密钥加密），或文件不是数据库";
    const struct {
        const char* name;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"another password",
         [&] {
             CAdoConnection other;
             ASSERT_TRUE(other.Open(path, "not-fjord", CAdoConnection::OpenMode::CreateNew));
             ASSERT_TRUE(other.ExecuteQuietly("CREATE TABLE CarList (CarID TEXT)"));
         },
         kOtherKey},
        {"plain unencrypted file",
         [&] {
             CAdoConnection plain;
             ASSERT_TRUE(plain.Open(path, QString(), CAdoConnection::OpenMode::CreateNew));
             ASSERT_TRUE(plain.ExecuteQuietly("CREATE TABLE CarList (CarID TEXT)"));
         },
         kOtherKey},
        {"random bytes",
         [&] {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(noise);
         },
         kOtherKey},
        {"text file",
         [&] {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("this is no database at all, just a note\n");
         },
         kOtherKey},
        {"cut short",
         [&] {
             {
                 CAdoConnection whole;
                 ASSERT_TRUE(whole.Open(path, kTestPassword, CAdoConnection::OpenMode::CreateNew));
                 ASSERT_TRUE(whole.ExecuteQuietly("CREATE TABLE CarList (CarID TEXT)"));
                 // 200 rows of 100 letters each make the file long enough that cutting it in half
                 // cuts into the stored data. The letters cycle from a to z with i % 26. This case
                 // expects the "damaged or incomplete" reason instead.
                 for (int i = 0; i < 200; ++i)
                     ASSERT_TRUE(whole.ExecuteQuietly("INSERT INTO CarList VALUES (?)",
                                                      {QString(100, QChar(u'a' + i % 26))}));
             }
             QFile file(path);
             ASSERT_TRUE(file.resize(file.size() / 2));
         },
         "文件已损坏或不完整"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no file, makes its own, takes its bytes, then clears the prompts,
        // so only what Start shows is compared.
        QFile::remove(path);
        c.make();
        const QByteArray before = FileBytes(path);
        prompts.Clear();

        auto db = Start();
        // Exactly one prompt is expected, giving the file's path and the case's reason.
        EXPECT_EQ(prompts.Texts(),
                  QStringList{QStringLiteral("数据库打开失败！\n\n文件：%1\n原因：%2")
                                  .arg(path, QString::fromUtf8(c.reason))});
        EXPECT_FALSE(db->IsOpen());
        // A store whose file failed to open must refuse to add a car and must report no current
        // car.
        EXPECT_FALSE(db->AddCar("x"));
        EXPECT_TRUE(db->GetCurrentCarID().value_or(QString()).isEmpty());
        // The store is destroyed before the bytes are compared, so anything it might write on
        // closing is included. The folder must still hold only CAR.mdb.
        db.reset();
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_EQ(QDir(home.ConfigPath()).entryList(QDir::Files), QStringList{"CAR.mdb"});
    }
}

TEST_F(StoreTest, FileThatCannotBeCreatedIsReported) {
    // A plain file where the config folder should be.
    QFile blocker(home.Path() + "config");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto db = Start();
    // The only prompt expected is the creation failure, with no open failure after it.
    EXPECT_EQ(prompts.Texts(), QStringList{"数据库创建失败！"});
    EXPECT_FALSE(db->IsOpen());
}

TEST_F(StoreTest, CreateDatabaseFileRefusesATakenPath) {
    auto db = Start();
    const QString path = home.Path() + "other.mdb";
    // The first call creates other.mdb. The same path a second time, and the store's own file, are
    // both refused. The file that was created opens with kTestPassword, so it is keyed with the
    // store's password.
    EXPECT_TRUE(db->CreateDatabaseFile(path));
    EXPECT_FALSE(db->CreateDatabaseFile(path));
    EXPECT_FALSE(db->CreateDatabaseFile(DatabaseFilePath()));
    CAdoConnection check;
    EXPECT_TRUE(check.Open(path, kTestPassword));
}

TEST_F(StoreTest, ChangePasswordRekeysTheFileAndKeepsItsData) {
    {
        auto db = Start();
        AddCar(*db, "甲");
    }
    // This store never opens a file of its own, and ChangePassword works on the path it is given.
    CCarDatabase changer(prompts.Function(), kTestPassword);
    EXPECT_TRUE(changer.ChangePassword(kTestPassword, "s3cret", DatabaseFilePath()));
    EXPECT_TRUE(prompts.Texts().isEmpty());

    CAdoConnection oldKey, newKey;
    // After rekeying, the old key no longer opens the file, and the new key reads the car written
    // before.
    EXPECT_FALSE(oldKey.Open(DatabaseFilePath(), kTestPassword));
    ASSERT_TRUE(newKey.Open(DatabaseFilePath(), "s3cret"));
    auto rs = newKey.Execute("SELECT Name FROM CarList");
    QString name;
    ASSERT_TRUE(rs && rs->GetValueString("Name", name));
    EXPECT_EQ(name, "甲");
}

TEST_F(StoreTest, ChangePasswordFailuresAreReported) {
    Start();
    CCarDatabase changer(prompts.Function(), kTestPassword);
    const QByteArray before = FileBytes(DatabaseFilePath());

    // A wrong old password gives one warning with the caption "Torvo" and leaves the file's bytes
    // unchanged.
    EXPECT_FALSE(changer.ChangePassword("wrong", "new", DatabaseFilePath()));
    ASSERT_EQ(prompts.Requests().size(), 1u);
    EXPECT_TRUE(prompts.Requests()[0].text.startsWith("error descirbe: "));
    EXPECT_EQ(prompts.Requests()[0].caption, "Torvo");
    EXPECT_EQ(prompts.Requests()[0].icon, PromptIcon::Warning);
    EXPECT_EQ(FileBytes(DatabaseFilePath()), before);

    prompts.Clear();
    // A path with no file fails without a prompt and does not create that file.
    EXPECT_FALSE(changer.ChangePassword(kTestPassword, "new", home.Path() + "missing.mdb"));
    EXPECT_TRUE(prompts.Texts().isEmpty());
    EXPECT_FALSE(QFile::exists(home.Path() + "missing.mdb"));
}

TEST_F(StoreTest, NewFilesAreKeyedWithThePasswordSetting) {
    // DatabasePasswordSetting takes the value of TORVO_DB_PASSWORD. The variable is set back to
    // kTestPassword straight after reading, so the rest of the process sees that value.
    qputenv("TORVO_DB_PASSWORD", "from-environment");
    const QString password = DatabasePasswordSetting();
    qputenv("TORVO_DB_PASSWORD", kTestPassword.toUtf8());
    EXPECT_EQ(password, "from-environment");

    // The store is given the password read from the setting, and the file it creates on first
    // start is keyed with that password and not with kTestPassword.
    CCarDatabase db(prompts.Function(), password);
    db.InitCarDatabase();
    ASSERT_TRUE(db.IsOpen());
    db.Close();
    CAdoConnection check;
    EXPECT_TRUE(check.Open(DatabaseFilePath(), "from-environment"));
    EXPECT_FALSE(check.Open(DatabaseFilePath(), kTestPassword));
}

// The program starts opening the file on a worker thread before its window
// exists; the store takes that connection over and uses it on its own
// thread as if it had opened the file itself.
TEST_F(StoreTest, AnOpeningStartedEarlierIsTakenOverAndStoresAtOnce) {
    {
        auto db = Start();
        AddCar(*db, "甲");
    }
    // The opening starts on the existing file with the store's key, and InitCarDatabase takes it
    // over instead of opening the file again.
    CDatabaseOpening opening(DatabaseFilePath(), kTestPassword);
    CCarDatabase db(prompts.Function(), kTestPassword);
    db.InitCarDatabase(&opening);
    EXPECT_TRUE(prompts.Texts().isEmpty());
    ASSERT_TRUE(db.IsOpen());
    ASSERT_TRUE(db.AddCar("乙"));
    const std::vector<CARLIST> cars = db.GetCarList().value_or(std::vector<CARLIST>());
    ASSERT_EQ(cars.size(), 2u);

    // Handed over once: a second taker gets nothing.
    CAdoConnection second;
    // A second take of the connection fails and leaves the receiving connection closed.
    EXPECT_FALSE(opening.TakeInto(second, DatabaseFilePath(), kTestPassword));
    EXPECT_FALSE(second.IsOpen());

    // Stored when the call returned: another connection reads it now.
    CAdoConnection other;
    // A separate connection reads both cars at once, so the car added through the taken-over
    // connection is already stored.
    ASSERT_TRUE(other.Open(DatabaseFilePath(), kTestPassword));
    auto rs = other.Execute("SELECT Name FROM CarList ORDER BY CarID");
    QStringList names;
    for (; rs && !rs->IsEOF(); rs->MoveNext()) {
        QString name;
        rs->GetValueString(0, name);
        names << name;
    }
    EXPECT_EQ(names, QStringList({"甲", "乙"}));
}

// The early opening adds the indexes a file made before them lacks and sums
// the current car's journals through them; the store takes the file and the
// sums over.
TEST_F(StoreTest, AnEarlyOpeningOfAFileWithoutIndexesIsTakenOverAsWell) {
    {
        auto db = Start();
        const QString car = AddCar(*db, "甲");
        db->SetCurrentCar(car);
        JOURNALREC repair;
        repair.CarID = car;
        repair.DateTimee = "2012/01/01";
        repair.Amount = 12.5;
        repair.RecID = db->GetNewRecID("Repair");
        ASSERT_EQ(db->InsertJournalRecord("Repair", repair), InsertResult::Inserted);
    }
    QStringList drop;
    // These are the seven journals whose _CarDate indexes are dropped, which gives a file as it
    // was before those indexes existed.
    for (const char* journal :
         {"Refuel", "Repair", "Maintain", "Accident", "DailyCost", "CarLog", "Accessory"})
        drop << QString("DROP INDEX \"%1_CarDate\"").arg(journal);
    RawExec(DatabaseFilePath(), drop);

    CDatabaseOpening opening(DatabaseFilePath(), kTestPassword);
    CCarDatabase db(prompts.Function(), kTestPassword);
    db.InitCarDatabase(&opening);
    EXPECT_TRUE(prompts.Texts().isEmpty());
    CAdoConnection second;
    EXPECT_FALSE(opening.TakeInto(second, DatabaseFilePath(), kTestPassword)) << "taken over";
    JOURNALTOTALS totals;
    // The totals are handed over only for the id they were summed for. Once they have been taken,
    // a second take fails.
    EXPECT_FALSE(opening.TakeTotals("CAR0002", totals)) << "summed for another car";
    ASSERT_TRUE(opening.TakeTotals(db.GetCurrentCarID().value_or(QString()), totals));
    EXPECT_DOUBLE_EQ(totals.RepairAmount, 12.5);
    EXPECT_FALSE(opening.TakeTotals(db.GetCurrentCarID().value_or(QString()), totals))
        << "handed over once";

    CAdoConnection raw;
    ASSERT_TRUE(raw.Open(DatabaseFilePath(), kTestPassword));
    // The index dropped before the opening exists again in the file, and the opening added it.
    auto index = raw.Execute("SELECT name FROM sqlite_master WHERE name = 'Repair_CarDate'");
    ASSERT_TRUE(index && index->IsOpen());
    EXPECT_FALSE(index->IsEOF());
}

// Whatever the early opening could not do, the store does as it always
// did: create a missing file, report one it cannot read, use its own key.
TEST_F(StoreTest, AnOpeningThatDoesNotFitLeavesTheStartAsItWas) {
    const QString path = DatabaseFilePath();
    // Each case makes the opening unusable in one way: there is no file, the key is different, it
    // is opened on another path, or a table is missing. The store must then start as it would
    // without an opening.
    const struct {
        const char* name;
        bool fileBefore;
        QString openedPath;
        QString openedKey;
        const char* droppedTable;
    } cases[] = {
        {"no file yet", false, path, kTestPassword, nullptr},
        {"another key", true, path, "not-fjord", nullptr},
        {"another file", true, home.ConfigPath() + "other.mdb", kTestPassword, nullptr},
        {"a table missing", true, path, kTestPassword, "Accessory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the file. Only cases with fileBefore create it, with one car
        // set as current.
        QFile::remove(path);
        if (c.fileBefore) {
            auto db = Start();
            db->SetCurrentCar(AddCar(*db, "甲"));
        }
        if (c.droppedTable)
            RawExec(path, {QString("DROP TABLE \"%1\"").arg(c.droppedTable)});
        prompts.Clear();
        CDatabaseOpening opening(c.openedPath, c.openedKey);
        CCarDatabase db(prompts.Function(), kTestPassword);
        db.InitCarDatabase(&opening);
        EXPECT_TRUE(prompts.Texts().isEmpty());
        ASSERT_TRUE(db.IsOpen());
        EXPECT_EQ(UserTables(path), AllTableNames());
        const std::vector<CARLIST> cars = db.GetCarList().value_or(std::vector<CARLIST>());
        EXPECT_EQ(cars.size(), c.fileBefore ? 1u : 0u);
        // The opening on other.mdb must not have created that file.
        EXPECT_FALSE(QFile::exists(home.ConfigPath() + "other.mdb"));
        JOURNALTOTALS totals;
        // An opening that did not fit hands over no totals for the current car.
        EXPECT_FALSE(opening.TakeTotals(db.GetCurrentCarID().value_or(QString()), totals));
    }
}

TEST_F(StoreTest, AnUnreadableFileOpenedEarlyIsReportedOnceAndLeftAlone) {
    QDir().mkpath(home.ConfigPath());
    const QString path = DatabaseFilePath();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no database at all, just a note\n");
    }
    const QByteArray before = FileBytes(path);
    {
        CDatabaseOpening opening(path, kTestPassword);
        CCarDatabase db(prompts.Function(), kTestPassword);
        db.InitCarDatabase(&opening);
        // The unreadable file is reported in one prompt only, even though both the opening and the
        // store met it.
        EXPECT_EQ(
            prompts.Texts(),
            QStringList{QStringLiteral("数据库打开失败！\n\n文件：%1\n原因：密钥不符（文件用其他"
                                       "密钥加密），或文件不是数据库")
                            .arg(path)});
        EXPECT_FALSE(db.IsOpen());
    }
    EXPECT_EQ(FileBytes(path), before);
}
