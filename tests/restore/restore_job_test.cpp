#include "database/app_paths.h"
#include "support/qt_print.h"
#include "maintenance/test_files.h"
#include "restore/restore_command.h"
#include "restore/restore_job.h"
#include "support/temp_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <gtest/gtest.h>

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

TEST(RestoreJob, CopiesOnlyPlainNamesAndKeepsTheOldFileOnFailure) {
    TempHome home;
    QDir().mkpath(home.BackupPath());
    QDir().mkpath(home.ConfigPath());
    const QString database = home.ConfigPath() + "CAR.mdb";
    WriteFile(database, "old");
    WriteFile(home.BackupPath() + "CAR20120315-142530.bpt", "new");
    WriteFile(home.Path() + "outside.bpt", "outside");
    QDir().mkpath(home.BackupPath() + "folder.bpt");

    for (const char* bad :
         {"", ".", "..", "../outside.bpt", "CAR20990101-000000.bpt", "folder.bpt"}) {
        EXPECT_FALSE(RestoreBackupPoint(home.BackupPath(), bad, database)) << bad;
        EXPECT_EQ(ReadFile(database), QByteArray("old")) << bad;
    }
    EXPECT_TRUE(RestoreBackupPoint(home.BackupPath(), "CAR20120315-142530.bpt", database));
    EXPECT_EQ(ReadFile(database), QByteArray("new"));
    EXPECT_EQ(QDir(home.ConfigPath()).entryList(QDir::Files), QStringList{"CAR.mdb"});

    // A missing config folder is made again.
    QDir(home.ConfigPath()).removeRecursively();
    EXPECT_TRUE(RestoreBackupPoint(home.BackupPath(), "CAR20120315-142530.bpt", database));
    EXPECT_EQ(ReadFile(database), QByteArray("new"));
}

TEST(RestoreJob, DropsTheOldFilesRollbackJournalOnlyOnSuccess) {
    TempHome home;
    QDir().mkpath(home.BackupPath());
    QDir().mkpath(home.ConfigPath());
    const QString database = home.ConfigPath() + "CAR.mdb";
    const QString journal = database + "-journal";
    WriteFile(database, "old");
    WriteFile(journal, "unfinished write of the old file");
    WriteFile(home.BackupPath() + "CAR20120315-142530.bpt", "new");

    EXPECT_FALSE(RestoreBackupPoint(home.BackupPath(), "CAR20990101-000000.bpt", database));
    EXPECT_TRUE(QFile::exists(journal));

    EXPECT_TRUE(RestoreBackupPoint(home.BackupPath(), "CAR20120315-142530.bpt", database));
    EXPECT_EQ(ReadFile(database), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(journal));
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
