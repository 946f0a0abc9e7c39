#include "backup/restore_command.h"
#include "maintenance/car_files.h"
#include "maintenance/test_files.h"
#include "platform/app_paths.h"
#include "restore/restore_job.h"
#include "support/qt_print.h"
#include "support/temp_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace std::chrono_literals;

TEST(RestoreCommand, BothDirections) {
    EXPECT_EQ(RestoreToolPath("/opt/torvo/"), QStringLiteral("/opt/torvo/torvo-restore"));
    EXPECT_EQ(RestoreToolArguments("CAR20120315-142530.bpt"),
              QStringList{"/CAR20120315-142530.bpt"});
    EXPECT_EQ(MainProgramPath("/opt/torvo/"), QStringLiteral("/opt/torvo/torvo"));
    EXPECT_EQ(MainProgramRelaunchArguments(), QStringList{"/nopassword"});
}

TEST(RestoreCommand, ArgumentIsTheTextAfterTheFirstSlash) {
    const QString tool = QStringLiteral("/opt/torvo/torvo-restore");
    const struct {
        QStringList arguments;
        std::optional<QString> expected;
    } cases[] = {
        {{tool, "/CAR20120315-142530.bpt"}, "CAR20120315-142530.bpt"},
        {{tool, "/  CAR20120315-142530.bpt  "}, "CAR20120315-142530.bpt"},
        {{tool, "/", "CAR20120315-142530.bpt"}, "CAR20120315-142530.bpt"},
        {{tool, "/my backup", "of march"}, "my backup of march"},
        {{tool, "x/../a/b"}, "../a/b"},
        {{tool, "/"}, ""},
        {{tool, "CAR20120315-142530.bpt"}, std::nullopt},
        {{tool}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u'|').toStdString());
        EXPECT_EQ(ParseRestoreArgument(c.arguments), c.expected);
    }
}

namespace {

const QDateTime kNow(QDate(2012, 3, 16), QTime(8, 30, 0));

RestoreOutcome Restore(const TempHome& home, const QString& name) {
    return RestoreBackupPoint(home.BackupPath(), name, home.ConfigPath() + "CAR.mdb", "fjord",
                              kNow);
}

} // namespace

TEST(RestoreJob, KeepsTheOldDatabaseAsAFreePointAndMakesMissingFolders) {
    TempHome home;
    QDir().mkpath(home.BackupPath());
    QDir().mkpath(home.ConfigPath());
    const QString database = home.ConfigPath() + "CAR.mdb";
    WriteCarDatabase(database, "old");
    WriteCarDatabase(home.BackupPath() + "CAR20120315-142530.bpt", "new");
    // A point of the restore's own second exists already: the next free one is taken.
    WriteFile(home.BackupPath() + "CAR20120316-083000.bpt", "taken");

    const RestoreOutcome outcome = Restore(home, "CAR20120315-142530.bpt");
    EXPECT_TRUE(outcome.Restored) << outcome.Failure.toStdString();
    EXPECT_EQ(outcome.KeptPoint, QStringLiteral("CAR20120316-083001.bpt"));
    EXPECT_EQ(CarNamesIn(database), QStringList{"new"});
    EXPECT_EQ(CarNamesIn(home.BackupPath() + outcome.KeptPoint), QStringList{"old"});
    EXPECT_EQ(ReadFile(home.BackupPath() + "CAR20120316-083000.bpt"), QByteArray("taken"));

    // Without a database there is nothing to keep; a missing config folder is made again.
    QDir(home.ConfigPath()).removeRecursively();
    const RestoreOutcome second = Restore(home, "CAR20120315-142530.bpt");
    EXPECT_TRUE(second.Restored);
    EXPECT_TRUE(second.KeptPoint.isEmpty());
    EXPECT_EQ(CarNamesIn(database), QStringList{"new"});
}

TEST(RestoreJob, DropsTheOldFilesRollbackJournalOnlyOnSuccess) {
    TempHome home;
    QDir().mkpath(home.BackupPath());
    QDir().mkpath(home.ConfigPath());
    const QString database = home.ConfigPath() + "CAR.mdb";
    const QString journal = database + "-journal";
    WriteCarDatabase(database, "old");
    WriteFile(journal, "unfinished write of the old file");
    WriteCarDatabase(home.BackupPath() + "CAR20120315-142530.bpt", "new");

    EXPECT_FALSE(Restore(home, "CAR20990101-000000.bpt").Restored);
    EXPECT_TRUE(QFile::exists(journal));

    EXPECT_TRUE(Restore(home, "CAR20120315-142530.bpt").Restored);
    EXPECT_EQ(CarNamesIn(database), QStringList{"new"});
    EXPECT_FALSE(QFile::exists(journal));
}

TEST(RestoreJob, RemovesTheCopyAKilledRestoreLeftBehind) {
    TempHome home;
    QDir().mkpath(home.BackupPath());
    QDir().mkpath(home.ConfigPath());
    WriteCarDatabase(home.ConfigPath() + "CAR.mdb", "old");
    WriteCarDatabase(home.BackupPath() + "CAR20120315-142530.bpt", "new");
    WriteFile(home.ConfigPath() + "CAR.mdb.restoring-Ab12Cd", "half a copy");
    WriteFile(home.ConfigPath() + "notes.txt", "not ours to remove");

    EXPECT_TRUE(Restore(home, "CAR20120315-142530.bpt").Restored);
    EXPECT_EQ(QDir(home.ConfigPath()).entryList(QDir::Files),
              (QStringList{"CAR.mdb", "notes.txt"}));
}

TEST(RestoreJob, APipeInTheBackupFolderIsRefusedWithoutBlocking) {
    TempHome home;
    QDir().mkpath(home.BackupPath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.BackupPath() + "pipe.bpt").constData(), 0600), 0);
    const RestoreOutcome outcome = Restore(home, "pipe.bpt");
    EXPECT_FALSE(outcome.Restored);
    EXPECT_EQ(outcome.Failure, QStringLiteral("不是普通文件（符号链接、文件夹或设备文件）"));
}

TEST(RestoreJob, WaitsForTheLockOfTheMainProgram) {
    TempHome home;
    const QString path = SingleInstanceLockPath();
    {
        QLockFile mainProgram(path);
        mainProgram.setStaleLockTime(0);
        ASSERT_TRUE(mainProgram.tryLock());
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(WaitForMainProgramEnd(path, 300ms), nullptr);
        EXPECT_GE(timer.elapsed(), 250);
    }
    auto lock = WaitForMainProgramEnd(path, 300ms);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isLocked());
    lock.reset();
    EXPECT_FALSE(QFile::exists(path)) << "released again";
}
