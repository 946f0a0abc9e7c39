// Setting, changing and clearing the login password on a file of 100,000
// records, killed with SIGKILL at random moments: after every kill the file
// opens, as the next start opens it, with the password from before the step
// under way or the one after it, and holds every record.

#include "crash_report.h"
#include "database/car_database.h"
#include "database/data_protection.h"
#include "platform/app_paths.h"
#include "support/temp_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <random>

namespace {

constexpr int kRecords = 100000;

int Kills() {
    bool ok = false;
    const int kills = qEnvironmentVariableIntValue("TORVO_CRASH_KILLS", &ok);
    return ok && kills > 0 ? kills : 30;
}

struct PasswordRun {
    std::vector<QStringList> lines;
    int elapsedMs = 0;
};

// Runs the child for `steps` steps, killed after killAfterMs when given.
PasswordRun RunPasswordChild(int steps, std::optional<int> killAfterMs) {
    QProcess child;
    child.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    QElapsedTimer clock;
    clock.start();
    child.start(QStringLiteral(TORVO_PASSWORD_CRASH_CHILD), {QString::number(steps)});
    EXPECT_TRUE(child.waitForStarted(10000));
    if (killAfterMs && !child.waitForFinished(*killAfterMs))
        child.kill();
    EXPECT_TRUE(child.state() == QProcess::NotRunning || child.waitForFinished(120000));
    PasswordRun run;
    run.elapsedMs = int(clock.elapsed());
    run.lines = ReadReportLines(child.readAllStandardOutput());
    for (const QStringList& line : run.lines)
        EXPECT_NE(line.value(0), QStringLiteral("F")) << line.join(u' ').toStdString();
    return run;
}

// The password a next start finds in force: tried as the login does, then
// the file opened with the key the login gives. Empty for none, "?" when
// neither the password nor the file opens.
QString PasswordInForce(const CDataProtection& protection, int& records) {
    QString key = DatabasePasswordSetting();
    QString found;
    if (protection.PasswordInForce()) {
        found = QStringLiteral("?");
        for (const QString password : {"p1", "p2", "p3"}) {
            const UnlockResult unlocked = protection.Unlock(password);
            if (unlocked.Failure == UnlockFailure::None) {
                key = protection.PrepareFile(DatabaseFilePath(), unlocked.Key);
                found = password;
                break;
            }
        }
    }
    CAdoConnection connection;
    if (!connection.Open(DatabaseFilePath(), key))
        return QStringLiteral("?");
    std::optional<CAdoRecordSet> count =
        connection.QueryQuietly(QStringLiteral("SELECT count(*) AS n FROM Repair"));
    QString text;
    if (count && count->GetValueString(QStringLiteral("n"), text))
        records = text.toInt();
    return found;
}

TEST(PasswordCrashTest, ChangingThePasswordSurvivesKills) {
    TempHome home;
    {
        CCarDatabase store({}, DatabasePasswordSetting());
        store.InitCarDatabase();
        ASSERT_TRUE(store.AddCar(QStringLiteral("Blue")));
        store.Close();
        // The store's numbering is not what is tested: the rows come in one go.
        CAdoConnection raw;
        ASSERT_TRUE(raw.Open(DatabaseFilePath(), DatabasePasswordSetting()));
        ASSERT_TRUE(raw.ExecuteQuietly(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < ?) INSERT INTO Repair (CarID, RecID, DateTimee, Amount) "
                           "SELECT 'CAR0001', printf('%07d', i), '2012/03/15', i FROM n"),
            {kRecords}))
            << raw.LastError().toStdString();
    }
    const CDataProtection protection(KeyStoreFilePath(), DatabasePasswordSetting(), {1, 8});

    // One undisturbed round of the four steps spreads the kills over it.
    const PasswordRun calibration = RunPasswordChild(4, std::nullopt);
    ASSERT_EQ(calibration.lines.back(), QStringList{"E"});
    const int span = calibration.elapsedMs;

    std::mt19937 moments(20120315u);
    int inStep = 0;
    QString expected; // in force after the last completed step
    for (int kill = 0; kill < Kills(); ++kill) {
        const PasswordRun run =
            RunPasswordChild(1000, std::uniform_int_distribution(0, span)(moments));
        QStringList allowed{expected};
        for (const QStringList& line : run.lines) {
            const QString to = line.value(2) == QLatin1String("-") ? QString() : line.value(2);
            if (line.value(0) == QLatin1String("I"))
                allowed = {expected, to};
            else if (line.value(0) == QLatin1String("S"))
                allowed = {expected = to};
        }
        inStep += allowed.size() > 1 ? 1 : 0;
        int records = -1;
        const QString found = PasswordInForce(protection, records);
        ASSERT_TRUE(allowed.contains(found)) << "kill " << kill << ": found " << found.toStdString()
                                             << ", allowed " << allowed.join(u'|').toStdString();
        EXPECT_EQ(records, kRecords) << "kill " << kill;
        expected = found;
    }
    std::cout << "password changes: " << Kills() << " kills over " << span
              << " ms of set, change, change, clear on " << kRecords << " records (" << inStep
              << " within a step)\n";
}

} // namespace
