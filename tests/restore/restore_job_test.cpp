/*
 * Checks the restore tool from outside the window. One part is the command-line helpers that build
 * and parse its slash-prefixed argument. The other part is RestoreBackupPoint. It replaces CAR.mdb
 * in the config folder with a .bpt point from the backup folder and keeps the replaced database as
 * a new point named after the fixed clock. It also drops the old rollback journal and leftover
 * copies, refuses files that are not regular, and asks for a password through a callback when the
 * point's key entry differs from the current one. Each test builds its folders under a fresh
 * TempHome.
 */
#include "backup/restore_command.h"
#include "database/data_key_store.h"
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

// The tool and the main program both sit in the given folder. The point's name is passed behind a
// slash, and the relaunch gets no arguments.
TEST(RestoreCommand, BothDirections) {
    EXPECT_EQ(RestoreToolPath("/opt/torvo/"), QStringLiteral("/opt/torvo/torvo-restore"));
    EXPECT_EQ(RestoreToolArguments("CAR20120315-142530.bpt"),
              QStringList{"/CAR20120315-142530.bpt"});
    EXPECT_EQ(MainProgramPath("/opt/torvo/"), QStringLiteral("/opt/torvo/torvo"));
    EXPECT_TRUE(MainProgramRelaunchArguments().isEmpty()) << "nothing skips the login";
}

// The arguments after the program are joined with spaces, and the text after the first slash is
// trimmed. For example, "/my backup" and "of march" give "my backup of march". Whatever comes
// before that slash is dropped, and with no slash there is no result.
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

// A fixed clock; the kept point's name comes from it, so 2012-03-16 08:30:00 gives
// CAR20120316-083000.bpt.
const QDateTime kNow(QDate(2012, 3, 16), QTime(8, 30, 0));

// Uses the fixed clock and passes no password callback.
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

    // CAR20120316-083000.bpt already exists, so the old database is kept one second later as
    // 083001, and the existing file is left untouched.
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

    // A missing point makes the restore fail before anything is replaced, so the journal survives.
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
    // A file with the .restoring- suffix looks like the partial copy left by a killed restore;
    // notes.txt checks that only that pattern is removed.
    WriteFile(home.ConfigPath() + "CAR.mdb.restoring-Ab12Cd", "half a copy");
    WriteFile(home.ConfigPath() + "notes.txt", "not ours to remove");

    EXPECT_TRUE(Restore(home, "CAR20120315-142530.bpt").Restored);
    EXPECT_EQ(QDir(home.ConfigPath()).entryList(QDir::Files),
              (QStringList{"CAR.mdb", "notes.txt"}));
}

TEST(RestoreJob, APipeInTheBackupFolderIsRefusedWithoutBlocking) {
    TempHome home;
    QDir().mkpath(home.BackupPath());
    // Opening a FIFO for reading blocks until a writer appears, so this test would hang if the
    // restore opened the file before checking its type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.BackupPath() + "pipe.bpt").constData(), 0600), 0);
    const RestoreOutcome outcome = Restore(home, "pipe.bpt");
    EXPECT_FALSE(outcome.Restored);
    EXPECT_EQ(outcome.Failure, QStringLiteral("不是普通文件（符号链接、文件夹或设备文件）"));
}

// While the lock is held, the wait gives up after its timeout and returns null; the elapsed check
// allows for timer granularity. Once the holder's scope ends, the wait takes the lock, and
// dropping the returned lock removes the file.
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

namespace {

// A key store beside the database of home for password, at the smallest
// cost; its data key as the engine's raw key.
struct Protected {
    KeyStoreEntry Entry;
    QString Key;
    QString RecoveryCode;
};

// Returns the store entry, the data key as raw key text for the database engine, and the recovery
// code.
Protected Protect(const QString& password) {
    std::optional<NewDataKey> created = CDataKeyStore({1, 8}).Create(password);
    EXPECT_TRUE(created);
    return {created->Entry, RawKeyText(created->Key), created->RecoveryCode};
}

// Answers the tool's question with each of answers in turn and records it.
struct Answers {
    QStringList answers;
    QStringList questions;
    AskPasswordFunction Function() {
        return [this](const QString& question) -> std::optional<QString> {
            questions << question;
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
    }
};

} // namespace

TEST(RestoreJob, APointMadeUnderAnOlderPasswordAsksForItAndRefusesAWrongOne) {
    TempHome home;
    QDir().mkpath(home.BackupPath());
    QDir().mkpath(home.ConfigPath());
    const QString database = home.ConfigPath() + "CAR.mdb";
    const QString point = "CAR20120315-142530.bpt";
    // The point: made under "old" with data key `then`.
    const Protected then = Protect("old");
    WriteCarDatabase(home.BackupPath() + point, "then", then.Key);
    ASSERT_TRUE(WriteFileAtomically(BackupKeyFilePath(home.BackupPath(), point),
                                    SerializeKeyStore(then.Entry)));

    struct Case {
        const char* what;
        bool currentlyProtected; // now under a password of another data key
    };
    for (const Case c : {Case{"no password now", false}, Case{"another password now", true}}) {
        SCOPED_TRACE(c.what);
        // key.cfg is cleared on every pass so the protected state of one case does not leak into
        // the next.
        QFile::remove(home.ConfigPath() + "key.cfg");
        const Protected now = Protect("new");
        const QString nowKey = c.currentlyProtected ? now.Key : QStringLiteral("fjord");
        if (c.currentlyProtected) {
            ASSERT_TRUE(
                WriteFileAtomically(home.ConfigPath() + "key.cfg", SerializeKeyStore(now.Entry)));
        }
        QFile::remove(database);
        WriteCarDatabase(database, "now", nowKey);
        // A byte snapshot, so that a refusal can be shown to leave the database exactly as it was.
        const QByteArray before = ReadFile(database);

        // Cancelled, or wrong: nothing changes.
        for (const QStringList& answers : {QStringList{}, QStringList{"new"}}) {
            Answers asked{answers, {}};
            const RestoreOutcome refused = RestoreBackupPoint(home.BackupPath(), point, database,
                                                              "fjord", kNow, asked.Function());
            EXPECT_FALSE(refused.Restored);
            EXPECT_EQ(asked.questions.size(), 1);
            EXPECT_TRUE(asked.questions.value(0).contains(point));
            EXPECT_EQ(ReadFile(database), before);
        }
        Answers wrong{{"new"}, {}};
        EXPECT_EQ(
            RestoreBackupPoint(home.BackupPath(), point, database, "fjord", kNow, wrong.Function())
                .Failure,
            QStringLiteral("密码或恢复码不正确，数据未恢复"));

        // The recovery code of then opens it as well as the password of then.
        for (const QString& answer : {QStringLiteral("old"), then.RecoveryCode}) {
            Answers right{{answer}, {}};
            const RestoreOutcome restored = RestoreBackupPoint(home.BackupPath(), point, database,
                                                               "fjord", kNow, right.Function());
            ASSERT_TRUE(restored.Restored) << restored.Failure.toStdString();
            // Another data key than the current one: back under the key
            // setting, which the next login encrypts under the current key.
            EXPECT_EQ(CarNamesIn(database), QStringList{"then"});
            // The replaced data is kept with the key entry that opens it.
            EXPECT_EQ(QFile::exists(BackupKeyFilePath(home.BackupPath(), restored.KeptPoint)),
                      c.currentlyProtected);
        }
    }
}

// The point and the database share one data key, so after the restore the data stays readable
// under that key and not under the default one.
TEST(RestoreJob, APointOfTheCurrentDataKeyStaysUnderIt) {
    TempHome home;
    QDir().mkpath(home.BackupPath());
    QDir().mkpath(home.ConfigPath());
    const QString database = home.ConfigPath() + "CAR.mdb";
    const QString point = "CAR20120315-142530.bpt";
    const Protected current = Protect("pw");
    ASSERT_TRUE(
        WriteFileAtomically(home.ConfigPath() + "key.cfg", SerializeKeyStore(current.Entry)));
    ASSERT_TRUE(WriteFileAtomically(BackupKeyFilePath(home.BackupPath(), point),
                                    SerializeKeyStore(current.Entry)));
    WriteCarDatabase(home.BackupPath() + point, "then", current.Key);
    WriteCarDatabase(database, "now", current.Key);

    Answers right{{"pw"}, {}};
    const RestoreOutcome restored =
        RestoreBackupPoint(home.BackupPath(), point, database, "fjord", kNow, right.Function());
    ASSERT_TRUE(restored.Restored) << restored.Failure.toStdString();
    EXPECT_EQ(CarNamesIn(database, current.Key), QStringList{"then"});
    EXPECT_TRUE(CarNamesIn(database).isEmpty()) << "never under the default key";
    EXPECT_EQ(CarNamesIn(home.BackupPath() + restored.KeptPoint, current.Key), QStringList{"now"});
}
