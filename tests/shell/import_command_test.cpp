// "torvo --import": the real program run as a process on a data home of its
// own, read back through the database file.

#include "database/ado_connection.h"
#include "database/car_database.h"
#include "platform/app_paths.h"
#include "shell/password_store.h"
#include "shell/single_instance.h"

#include "support/scripted_prompts.h"
#include "support/store_fixture.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The car every test adds in SetUp; each --car argument that should match names it, and "红车" in
// the failure cases is not stored, so it gives the unknown-car message.
const QString kCar = QStringLiteral("蓝车");

// Fuelly's metric export: units in the header, one row that cannot be read.
const char* const kFuellyMetric =
    "car_name,model,l/100km,odometer,km,litres,price,city_percentage,fuelup_date,date_added,"
    "tags,notes,missed_fuelup,partial_fuelup,latitude,longitude,brand\n"
    "Golf,Golf 1.4,0,51950,0,39,1.659,50,2025-02-03,2025-02-03,,first,0,0,,,Shell\n"
    "Golf,Golf 1.4,6.9,52520,570,39.366,1.709,50,2025-02-20,2025-02-20,work,trip,0,0,,,Aral\n"
    "Golf,Golf 1.4,0,52800,280,18.2,1.699,50,2025-03-01,2025-03-01,,,0,1,,,\n"
    "Golf,Golf 1.4,0,abc,280,18.2,1.699,50,2025-03-05,2025-03-05,,,0,1,,,\n";

// Each test gets its own TempHome, profile directory and file directory. The child program is
// pointed at them through its environment, so every run starts from a data home holding only kCar.
class ImportCommandTest : public ::testing::Test {
protected:
    // The database is created and kCar added in-process before any child runs. db leaves scope at
    // the end of SetUp, so the test body never holds a second connection open beside the child's.
    // A failed AddCar is fatal here, which skips the test body.
    void SetUp() override {
        ScriptedPrompts prompts;
        CCarDatabase db(prompts.Function(), kTestPassword);
        db.InitCarDatabase();
        ASSERT_TRUE(db.AddCar(kCar).has_value());
    }

    // The file is written into the fixture's own directory and its full path is returned. A failed
    // open is only recorded, and the path comes back anyway. QFile closes on leaving scope, so the
    // bytes are on disk before Import starts the child.
    QString WriteFile(const QString& name, const QByteArray& text) {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // What one child run left behind: its exit code and both output streams, decoded as UTF-8 so
    // the Chinese messages compare as written.
    struct Run {
        int exitCode = -1;
        QString out, err;
    };
    // The program with these arguments, its input closed: no terminal.
    Run Import(const QStringList& arguments) {
        // The environment gives the child this fixture's data home, the database password and a
        // throwaway config directory, and the offscreen platform keeps it from needing a display.
        // The binary is looked up beside the test executable. Closing stdin right after start
        // means any read from input meets end of file at once rather than waiting for a terminal.
        // A wait that times out is recorded as a failure, and whatever exit code QProcess then
        // reports is returned.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TORVO_HOME", home.Path());
        env.insert("TORVO_DB_PASSWORD", kTestPassword);
        env.insert("XDG_CONFIG_HOME", profileDir.path()); // never the user's profile
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationDirPath() + "/torvo", arguments);
        EXPECT_TRUE(process.waitForStarted(10000));
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The fill-ups stored, as "date odometer amount" in the order stored.
    QStringList StoredFillUps() {
        // Opens the database file directly with the test password instead of going through
        // CCarDatabase, so it reads only what the child committed. ORDER BY NO gives insertion
        // order; for example, the Fuelly run yields "2025/02/03 51950 64.7" first.
        CAdoConnection raw;
        EXPECT_TRUE(raw.Open(DatabaseFilePath(), kTestPassword));
        QStringList rows;
        auto set = raw.QueryQuietly("SELECT DateTimee, Miles, Amount FROM Refuel ORDER BY NO");
        EXPECT_TRUE(set.has_value());
        for (; set && !set->IsEOF(); set->MoveNext()) {
            QString date;
            double miles = 0, amount = 0;
            set->GetValueString("DateTimee", date);
            set->GetValueDouble("Miles", miles);
            set->GetValueDouble("Amount", amount);
            // The odometer is printed to ten significant digits, so a converted value such as
            // 48280.32 keeps every digit shown.
            rows << QStringLiteral("%1 %2 %3").arg(date).arg(miles, 0, 'g', 10).arg(amount);
        }
        return rows;
    }

    TempHome home;
    QTemporaryDir profileDir;
    QTemporaryDir files;
};

TEST_F(ImportCommandTest, ADryRunPrintsThePlanAndStoresNothing) {
    const QString path = WriteFile("fuelly.csv", kFuellyMetric);
    const Run run = Import({"--import", path, "--car", kCar, "--tank", "50", "--dry-run"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const char* expected : {"Fuelly", "UTF-8 编码，逗号分隔", "里程 公里，油量 升",
                                 "不导入的列：car_name", "2025/02/20\t52520.00\t67.28\t1.71\t39.37",
                                 "第 5 行：“odometer”不是数字：abc", "将导入 3 条记录", "试运行"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                   << run.out.toStdString();
    // A dry run must leave the Refuel table empty even though the plan was complete.
    EXPECT_TRUE(StoredFillUps().isEmpty());

    // Any other file: its columns and date order guessed, or the order given.
    const QString other = WriteFile("other.csv", "日期,里程,油量,单价,金额\n"
                                                 "15/03/2023,12345,40.5,7.40,299.70\n");
    // With no --dates, the date order is guessed. 15 cannot be a month, so only day/month/year
    // fits, and 15/03/2023 becomes 2023/03/15 with the amount column 299.70 taken as is.
    const Run guessed = Import({"--import", other, "--car", kCar, "--tank", "50", "--dry-run"});
    EXPECT_TRUE(guessed.out.contains("日期格式：日/月/年")) << guessed.out.toStdString();
    EXPECT_TRUE(guessed.out.contains("2023/03/15\t12345.00\t299.70")) << guessed.out.toStdString();
    const Run given =
        Import({"--import", other, "--car", kCar, "--tank", "50", "--dates", "mdy", "--dry-run"});
    EXPECT_EQ(given.exitCode, 1);
    EXPECT_TRUE(given.out.contains("第 2 行：“日期”不是月/日/年的日期")) << given.out.toStdString();
    EXPECT_TRUE(StoredFillUps().isEmpty());
}

// The trigger aborts only the insert dated 2025/03/01, the last of the three valid rows. The
// expectation that not even the first two rows survive is what shows the import commits all its
// rows together or none.
TEST_F(ImportCommandTest, ARunStoresAllRecordsInOneTransactionAndOnceOnly) {
    const QString path = WriteFile("fuelly.csv", kFuellyMetric);
    // The store refuses the last fill-up: none of the file is kept.
    RawExec(DatabaseFilePath(), {"CREATE TRIGGER refuse_last BEFORE INSERT ON Refuel "
                                 "WHEN NEW.DateTimee = '2025/03/01' "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    const QStringList arguments{"--import", path, "--car", kCar, "--tank", "50"};
    const Run refused = Import(arguments);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("没有导入任何记录")) << refused.err.toStdString();
    EXPECT_TRUE(StoredFillUps().isEmpty());

    // With the trigger dropped, the same arguments store all three rows. The amounts are litres
    // times price, rounded: 39 × 1.659 = 64.701 → 64.7, and 18.2 × 1.699 = 30.9218 → 30.92.
    RawExec(DatabaseFilePath(), {"DROP TRIGGER refuse_last"});
    const Run stored = Import(arguments);
    EXPECT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    EXPECT_TRUE(stored.out.contains("已导入 3 条记录")) << stored.out.toStdString();
    EXPECT_EQ(StoredFillUps(), QStringList({"2025/02/03 51950 64.7", "2025/02/20 52520 67.28",
                                            "2025/03/01 52800 30.92"}));

    // The same file again: every record is there, nothing is stored.
    const Run again = Import(arguments);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.out.contains("3 条与已有记录相同")) << again.out.toStdString();
    EXPECT_EQ(StoredFillUps().size(), 3);
}

// What the file cannot tell, and wrong command lines: the message names the
// option to give, and nothing is stored.
TEST_F(ImportCommandTest, WhatIsMissingOrWrongIsNamedAndNothingStored) {
    // A LubeLogger-style header carries no units, so the run must be told them. Its month-first
    // dates such as 1/19/2023 are readable either way only where both numbers are 12 or less.
    const QString lubeLogger = WriteFile(
        "gas.csv", "Date,Odometer,FuelConsumed,Cost,FuelEconomy,IsFillToFull,MissedFuelUp,Notes\n"
                   "1/5/2023,30000,12.5,45.00,0,True,False,start\n"
                   "1/19/2023,30330,11,40.70,30,True,False,\n");
    // Both dates here (05/02/2025, 06/03/2025) have day and month of 12 or less, so neither order
    // can be ruled out and --dates must be given.
    const QString undecided =
        WriteFile("dates.csv", "Date,Odometer,FuelConsumed,Cost,FuelEconomy,IsFillToFull\n"
                               "05/02/2025,30000,12.5,45.00,0,True\n"
                               "06/03/2025,30330,11,40.70,30,True\n");
    const QString fuelly = WriteFile("fuelly.csv", kFuellyMetric);
    // Each case names the message expected on stderr and the exit code. Bad option values and a
    // missing --car end with 2, while what the file or database cannot supply ends with 1.
    const struct {
        const char* name;
        QStringList arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {"no units", {"--import", lubeLogger, "--car", kCar, "--tank", "50"}, 1, "--units km,l"},
        {"no date order",
         {"--import", undecided, "--car", kCar, "--units", "km,l", "--tank", "50"},
         1,
         "--dates dmy"},
        {"no tank volume", {"--import", fuelly, "--car", kCar}, 1, "--tank"},
        {"unknown car", {"--import", fuelly, "--car", "红车"}, 1, "没有车辆“红车”"},
        {"no car", {"--import", fuelly}, 2, "--car"},
        {"the file joined to the option", {"--import=" + fuelly, "--car", kCar}, 1, "--tank"},
        {"wrong units",
         {"--import", fuelly, "--car", kCar, "--units", "km,gal"},
         2,
         "--units 只能是"},
        {"wrong journal",
         {"--import", fuelly, "--car", kCar, "--journal", "维修记录"},
         2,
         "--journal"},
        {"missing file",
         {"--import", WriteFile("x", "") + "-gone", "--car", kCar},
         1,
         "没有导入任何记录"},
    };
    // Each case runs as a separate process against the same data home. A case that wrongly stored
    // rows would show up in the final StoredFillUps check.
    for (const auto& each : cases) {
        const Run run = Import(each.arguments);
        EXPECT_EQ(run.exitCode, each.exitCode) << each.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(each.message)))
            << each.name << ": " << run.err.toStdString();
    }
    // Given, the units and the date order let the same files in.
    EXPECT_EQ(Import({"--import", lubeLogger, "--car", kCar, "--units", "mi,usgal", "--tank", "50"})
                  .exitCode,
              0);
    // The undecided file is read with --dates dmy: 05/02/2025 becomes 2025/02/05. No --tank is
    // given here, and exit 0 is still expected.
    EXPECT_EQ(Import({"--import", undecided, "--car", kCar, "--units", "km,l", "--dates", "dmy"})
                  .exitCode,
              0);
    // The LubeLogger rows come first because they were inserted first. Their miles are converted
    // to kilometres, e.g. 30000 × 1.609344 = 48280.32. The kilometre file's odometers are stored
    // unchanged.
    EXPECT_EQ(StoredFillUps(), QStringList({"2023/01/05 48280.32 45", "2023/01/19 48811.4 40.7",
                                            "2025/02/05 30000 45", "2025/03/06 30330 40.7"}));
}

// Two refusals, each checked with a separate run of the same import.
TEST_F(ImportCommandTest, ARunningProgramOrALoginPasswordWithoutTerminalRefuses) {
    const QString path = WriteFile("fuelly.csv", kFuellyMetric);
    const QStringList arguments{"--import", path, "--car", kCar, "--tank", "50"};
    {
        // Held as the program holds it while it runs.
        CSingleInstance running(SingleInstanceLockPath());
        // The lock is taken in-process at the path the program uses, and it is released when
        // running leaves the block, before the password part begins.
        ASSERT_EQ(running.TryAcquire(), CSingleInstance::Outcome::Acquired);
        const Run run = Import(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("程序已经运行")) << run.err.toStdString();
    }
    {
        // The password is written to the profile file under profileDir, which the child reaches
        // through XDG_CONFIG_HOME. The QSettings object is scoped so it is destroyed before the
        // child starts.
        QSettings profile(profileDir.filePath("TorvoCars/Torvo.conf"), QSettings::IniFormat);
        ASSERT_TRUE(CPasswordStore(profile).SetPassword("secret"));
    }
    // The restore tool's switch, which the program finds anywhere in its
    // arguments, does not skip the password here.
    ASSERT_TRUE(QDir(files.path()).mkpath("nopassword"));
    const QString switchInPath = WriteFile("nopassword/fuelly.csv", kFuellyMetric);
    const Run noTerminal = Import({"--import", switchInPath, "--car", kCar, "--tank", "50"});
    EXPECT_EQ(noTerminal.exitCode, 1);
    EXPECT_TRUE(noTerminal.err.contains("已设置登录密码")) << noTerminal.err.toStdString();
    EXPECT_TRUE(StoredFillUps().isEmpty());
}

// LubeLogger's fuel records of an electric car follow the car's energy
// type: an electric car's go to the charging journal, a plug-in hybrid's
// there when --journal says so.
TEST_F(ImportCommandTest, AnElectricCarsFuelRecordsGoToTheChargingJournal) {
    {
        // The two cars are named after their energy types and added after kCar. The CarID CAR0002
        // expected in charges() is therefore the electric car's.
        ScriptedPrompts prompts;
        CCarDatabase db(prompts.Function(), kTestPassword);
        db.InitCarDatabase();
        for (const char* type : {"纯电动", "插电式混合动力"}) {
            const QString car = db.AddCar(QString::fromUtf8(type)).value();
            PAGEFIELDS profile{car, {{"EnergyType", QString::fromUtf8(type)}}, {}};
            // Only NotDone counts as failure; an insert or an update of the profile is accepted.
            ASSERT_NE(db.SaveCarProperty(profile), PageSave::NotDone);
        }
    }
    const QString path = WriteFile(
        "ev.csv",
        "Date,Odometer,FuelConsumed,Cost,FuelEconomy,IsFillToFull,MissedFuelUp,Notes,Tags\n"
        "1/5/2025,12040,45.2,38.42,0,True,False,Home wallbox,home\n"
        "1/18/2025,12502,22.8,31.92,0,False,False,Fast charger,fast\n");
    // Reads the Charge table in insertion order as "car kWh amount price marker". The price is
    // amount over kWh: 38.42 / 45.2 = 0.85 and 31.92 / 22.8 = 1.4. Reserved1 is empty for a full
    // charge and "未加满" for the row with IsFillToFull False.
    const auto charges = [] {
        CAdoConnection raw;
        EXPECT_TRUE(raw.Open(DatabaseFilePath(), kTestPassword));
        QStringList rows;
        auto set =
            raw.QueryQuietly("SELECT CarID, KWh, Amount, Price, Reserved1 FROM Charge ORDER BY NO");
        for (; set && !set->IsEOF(); set->MoveNext()) {
            QString car, marker;
            double kwh = 0, amount = 0, price = 0;
            set->GetValueString("CarID", car);
            set->GetValueDouble("KWh", kwh);
            set->GetValueDouble("Amount", amount);
            set->GetValueDouble("Price", price);
            set->GetValueString("Reserved1", marker);
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(car)
                        .arg(kwh)
                        .arg(amount)
                        .arg(price)
                        .arg(marker);
        }
        return rows;
    };

    // For the electric car, --units km,l is enough and no --tank is needed. The plan reports only
    // the distance unit, and both rows go to the charging journal with FuelConsumed read as kWh.
    const Run electric = Import({"--import", path, "--car", "纯电动", "--units", "km,l"});
    EXPECT_EQ(electric.exitCode, 0) << electric.err.toStdString();
    EXPECT_TRUE(electric.out.contains("单位：里程 公里\n")) << electric.out.toStdString();
    EXPECT_TRUE(electric.out.contains("充电记录\t2025/01/18\t12502.00\t31.92\t1.40\t22.80 kWh"))
        << electric.out.toStdString();
    EXPECT_TRUE(electric.out.contains("已导入 2 条记录：充电记录 2 条。"))
        << electric.out.toStdString();
    EXPECT_EQ(charges(),
              QStringList({"CAR0002 45.2 38.42 0.85 ", "CAR0002 22.8 31.92 1.4 未加满"}));
    // An electric car cannot have its rows sent to the refuel journal; the option value is
    // rejected with exit 2, before anything is read.
    const Run refuel =
        Import({"--import", path, "--car", "纯电动", "--units", "km,l", "--journal", "加油记录"});
    EXPECT_EQ(refuel.exitCode, 2);
    EXPECT_TRUE(refuel.err.contains("--journal 只能是 充电记录")) << refuel.err.toStdString();

    // A plug-in hybrid: the refuel journal unless the charging one is named.
    const Run hybrid = Import({"--import", path, "--car", "插电式混合动力", "--units", "km,l",
                               "--tank", "40", "--dry-run"});
    // The hybrid's dry run defaults to the refuel journal and needs --tank, given as 40 here, and
    // it stores nothing.
    EXPECT_EQ(hybrid.exitCode, 0) << hybrid.err.toStdString();
    EXPECT_TRUE(hybrid.out.contains("记入：加油记录")) << hybrid.out.toStdString();
    const Run charged = Import(
        {"--import", path, "--car", "插电式混合动力", "--units", "km,l", "--journal", "充电记录"});
    // Naming the charging journal sends the hybrid's two rows to Charge as well. That gives 4
    // Charge rows in all, while Refuel stays empty across every run in this test.
    EXPECT_EQ(charged.exitCode, 0) << charged.err.toStdString();
    EXPECT_TRUE(charged.out.contains("记入：充电记录")) << charged.out.toStdString();
    EXPECT_EQ(charges().size(), 4);
    EXPECT_TRUE(StoredFillUps().isEmpty());
}

} // namespace
