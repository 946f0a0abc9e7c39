/*
 * Runs the torvo-restore program as a child process against a throwaway data home, then checks
 * what it prints, what it leaves in the database and backup folder, and whether it starts the main
 * program. SetUp copies the tool and a recording torvo binary into one temporary program folder.
 * It also writes one database holding car "current" and one backup point holding car "backed-up".
 * Each test calls Start and then Finish on the one reused QProcess, sometimes several times in a
 * row. Relaunches reads the file named by TORVO_RELAUNCH_RECORD to see which starts of the main
 * program happened, and BackupFiles snapshots the backup folder for before/after comparisons.
 */
#include "database/ado_connection.h"
#include "database/car_schema.h"
#include "maintenance/car_files.h"
#include "maintenance/test_files.h"
#include "platform/app_paths.h"
#include "support/qt_print.h"
#include "support/temp_home.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A backup point name of 22 characters (CAR, eight digits, a dash, six digits, .bpt); SetUp writes
// the "backed-up" database under it, and the first test checks that kept points have the same
// length.
const QString kName = QStringLiteral("CAR20120315-142530.bpt");
// The exact success text, carriage-return pairs included; tests match it with startsWith because a
// note about the kept point may follow it.
const QString kSuccess = QStringLiteral("数据恢复成功！\r\n\r\n O(∩_∩)O ");
const QString kFailure = QStringLiteral("数据恢复失败！ \r\n\r\n ~~o(>_<)o ~~");
// Kept as UTF-8 bytes because the waiting test scans raw standard-error bytes for it without
// decoding them.
const QByteArray kWaiting = QStringLiteral("等待主程序退出……").toUtf8();

// Builds the whole expected output of a refusal: the failure text, a blank line, a reason label,
// the reason, and the single line feed that Finish sees after each message.
QString Failure(const QString& reason) {
    return kFailure + QStringLiteral("\r\n\r\n原因：") + reason + u'\n';
}

// A program folder with copies of torvo-restore and of a recording "torvo",
// and a data home with a database (car "current") and one backup point (car
// "backed-up"), both real databases under the program's key.
class RestoreToolTest : public ::testing::Test {
protected:
    // Both binaries go into the same folder so the tool runs from there with the recording torvo
    // beside it; the config and backup folders must exist before the databases are written into
    // them.
    void SetUp() override {
        folder = programDir.path() + "/";
        ASSERT_TRUE(QFile::copy(TORVO_RESTORE_BINARY, folder + "torvo-restore"));
        ASSERT_TRUE(QFile::copy(RECORDING_TORVO_BINARY, folder + "torvo"));
        record = home.Path() + "relaunches.txt";
        database = home.ConfigPath() + "CAR.mdb";
        QDir().mkpath(home.ConfigPath());
        QDir().mkpath(home.BackupPath());
        // Each database holds a single car name, so CarNamesIn shows which file ended up where
        // after a restore.
        WriteCarDatabase(database, "current");
        WriteCarDatabase(home.BackupPath() + kName, "backed-up");
    }

    // TORVO_HOME points the tool at the temporary home, and the offscreen platform lets it run
    // without a display. An empty runtimeDir removes XDG_RUNTIME_DIR entirely rather than setting
    // it to an empty value, which covers a tool that sees no runtime folder at all.
    void Start(const QStringList& arguments, const QString& runtimeDir = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TORVO_HOME", home.Path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TORVO_RELAUNCH_RECORD", record);
        if (runtimeDir.isEmpty())
            environment.remove("XDG_RUNTIME_DIR");
        else
            environment.insert("XDG_RUNTIME_DIR", runtimeDir);
        tool.setProcessEnvironment(environment);
        tool.start(folder + "torvo-restore", arguments);
        ASSERT_TRUE(tool.waitForStarted(5000));
    }

    // What the tool reported, one line feed after each message; fails the
    // test when the tool did not end in time.
    QString Finish() {
        // Output is read only after the process has ended, so it holds everything the tool wrote;
        // it is decoded with the local 8-bit encoding.
        EXPECT_TRUE(tool.waitForFinished(15000));
        return QString::fromLocal8Bit(tool.readAllStandardOutput());
    }

    // The arguments of each start of the main program; waits a little for a
    // start that the tool made just before it ended.
    QStringList Relaunches(bool expectOne) {
        // When a start is expected it waits up to 5 s for the record file to appear; otherwise it
        // waits only 300 ms, long enough to catch a late start without slowing tests where nothing
        // is expected. qWait polls every 20 ms while processing events.
        QDeadlineTimer deadline(expectOne ? 5000 : 300);
        while (!QFile::exists(record) && !deadline.hasExpired())
            QTest::qWait(20);
        const QString text = QString::fromLocal8Bit(ReadFile(record));
        // Each start writes one line of its arguments; empty lines are dropped, so a start without
        // arguments adds no entry and the result is an empty list.
        return text.split(u'\n', Qt::SkipEmptyParts);
    }

    QStringList BackupFiles() const {
        // Sorted by name so that two listings taken at different times compare equal; QDir::System
        // adds special entries such as sockets and device files to the plain files.
        return QDir(home.BackupPath()).entryList(QDir::Files | QDir::System, QDir::Name);
    }

    TempHome home;
    QTemporaryDir programDir;
    QString folder;
    QString record;
    QString database;
    // A single process object is reused by every Start in a test, so each run must be finished
    // before the next one is started.
    QProcess tool;
};

} // namespace

TEST_F(RestoreToolTest, RestoresKeepsTheReplacedDatabaseAsAPointAndStartsTheMainProgram) {
    Start({"/" + kName});
    const QString output = Finish();
    // Exit code 0 marks a completed restore.
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_EQ(CarNamesIn(database), QStringList{"backed-up"});
    // One start of the main program is expected, and it carries no arguments, which Relaunches
    // reports as an empty list.
    EXPECT_EQ(Relaunches(true), QStringList{});
    // The tool takes the single-instance lock during the restore and must remove it before it
    // ends.
    EXPECT_FALSE(QFile::exists(SingleInstanceLockPath())) << "the lock is released";

    // The old database is a point of its own, named after the time of the
    // restore, and the success message names it.
    const QStringList points = BackupFiles();
    // Two entries: the restored point, which stays in place, and the newly kept copy of the
    // replaced database.
    ASSERT_EQ(points.size(), 2);
    // The kept point is whichever entry is not kName.
    const QString kept = points.at(points.at(0) == kName ? 1 : 0);
    EXPECT_EQ(kept.size(), 22);
    EXPECT_TRUE(kept.startsWith("CAR") && kept.endsWith(".bpt"));
    EXPECT_EQ(CarNamesIn(home.BackupPath() + kept), QStringList{"current"});
    EXPECT_EQ(output,
              kSuccess + QStringLiteral("\r\n\r\n原有数据已保存为备份点【%1】。\n").arg(kept));
    EXPECT_EQ(CarNamesIn(home.BackupPath() + kName), QStringList{"backed-up"});
    // Only CAR.mdb remains in the config folder, so no temporary or side copy survives a
    // successful restore.
    EXPECT_EQ(QDir(home.ConfigPath()).entryList(QDir::Files), QStringList{"CAR.mdb"})
        << "no copy is left beside the database";

    // So the restore is undone the same way.
    Start({"/" + kept});
    // Restoring the kept point brings back the database that held "current".
    EXPECT_TRUE(Finish().startsWith(kSuccess));
    EXPECT_EQ(CarNamesIn(database), QStringList{"current"});
}

TEST_F(RestoreToolTest, AnythingButASoundPointOfTheFolderIsRefusedAndNothingChanges) {
    // A sound database outside the backup folder; it is reached both through a symbolic link and
    // through a "../" name, and must stay untouched.
    const QString outside = home.Path() + "outside.bpt";
    WriteCarDatabase(outside, "outside");
    // A file with a valid point name but no content.
    WriteFile(home.BackupPath() + "CAR20120316-000000.bpt", "");
    WriteFile(home.BackupPath() + "notes.txt", "Termin beim Reifenhändler\n");
    // A real car database written under a different key.
    WriteCarDatabase(home.BackupPath() + "other-key.bpt", "other", "not the key");
    // A link inside the backup folder that points at the outside database.
    ASSERT_TRUE(QFile::link(outside, home.BackupPath() + "link.bpt"));
    {
        // A database opened with the program's key but holding no tables; the scope closes it
        // before the tool reads it.
        CAdoConnection bare;
        ASSERT_TRUE(bare.Open(home.BackupPath() + "bare.bpt", "fjord",
                              CAdoConnection::OpenMode::CreateNew));
    }
    // A folder whose name looks like a point.
    QDir().mkpath(home.BackupPath() + "folder.bpt");
    // Snapshots taken once; every refused case must leave both exactly as they were.
    const QStringList before = BackupFiles();
    const QByteArray databaseBytes = ReadFile(database);

    // Each argument paired with the exact reason text the tool must print for it: empty file, not
    // this program's database or wrong key, not a regular file, missing tables, no such file, and
    // invalid point name (for "../" and a bare slash).
    const struct {
        const char* argument;
        const char* reason;
    } cases[] = {
        {"/CAR20120316-000000.bpt", "文件为空"},
        {"/notes.txt", "文件不是本程序的数据库，或密钥不符"},
        {"/other-key.bpt", "文件不是本程序的数据库，或密钥不符"},
        {"/link.bpt", "不是普通文件（符号链接、文件夹或设备文件）"},
        {"/folder.bpt", "不是普通文件（符号链接、文件夹或设备文件）"},
        {"/bare.bpt", "数据库中缺少本程序的数据表"},
        {"/CAR20990101-000000.bpt", "文件不存在"},
        {"/../outside.bpt", "备份点名称无效"},
        {"/", "备份点名称无效"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        Start({QString::fromUtf8(c.argument)});
        EXPECT_EQ(Finish(), Failure(QString::fromUtf8(c.reason)));
        // A refusal ends with a non-zero exit code.
        EXPECT_NE(tool.exitCode(), 0);
        EXPECT_EQ(ReadFile(database), databaseBytes);
        EXPECT_EQ(BackupFiles(), before) << "no point is kept for a refused restore";
        EXPECT_EQ(QDir(home.ConfigPath()).entryList(QDir::Files), QStringList{"CAR.mdb"});
    }
    // After all nine refusals the main program was never started; this uses only the short 300 ms
    // wait.
    EXPECT_TRUE(Relaunches(false).isEmpty());
    EXPECT_EQ(CarNamesIn(outside), QStringList{"outside"});
}

TEST_F(RestoreToolTest, ADatabaseThatIsALinkIsReplacedItselfNotItsTarget) {
    // Moves the real database away and leaves a symbolic link under its name.
    const QString target = home.Path() + "elsewhere.mdb";
    ASSERT_TRUE(QFile::rename(database, target));
    ASSERT_TRUE(QFile::link(target, database));

    Start({"/" + kName});
    EXPECT_TRUE(Finish().startsWith(kSuccess));
    // After the restore the database path is a regular file again, not a link.
    EXPECT_FALSE(QFileInfo(database).isSymLink());
    EXPECT_EQ(CarNamesIn(database), QStringList{"backed-up"});
    EXPECT_EQ(CarNamesIn(target), QStringList{"current"}) << "the link's target is untouched";
}

TEST_F(RestoreToolTest, WithoutSlashItEndsSilently) {
    const QByteArray databaseBytes = ReadFile(database);
    // Runs once with no arguments and once with the point name lacking its leading slash; both
    // must print nothing and leave the database byte for byte the same.
    for (const QStringList& arguments : {QStringList{}, QStringList{kName}}) {
        Start(arguments);
        EXPECT_EQ(Finish(), QString());
        EXPECT_EQ(ReadFile(database), databaseBytes);
    }
    EXPECT_TRUE(Relaunches(false).isEmpty());
}

TEST_F(RestoreToolTest, WaitsUntilTheMainProgramHasEndedWhateverItsRuntimeFolder) {
    // The main program and the tool see different runtime folders (or none):
    // the lock lives in the data home, where both find it.
    QTemporaryDir mainRuntime;
    QTemporaryDir toolRuntime;
    // Sets the test process's own runtime folder before the lock path is computed; the tool then
    // gets a different folder, or none, through Start.
    qputenv("XDG_RUNTIME_DIR", mainRuntime.path().toUtf8());
    QLockFile mainProgram(SingleInstanceLockPath());
    // A stale time of 0 keeps the lock from being treated as stale because of its age, so the tool
    // can only go on after unlock.
    mainProgram.setStaleLockTime(0);
    // The test holds the lock in place of a running main program.
    ASSERT_TRUE(mainProgram.tryLock());

    // The first run has a runtime folder of its own; the second has none.
    for (const QString& runtime : {toolRuntime.path(), QString()}) {
        SCOPED_TRACE(runtime.toStdString());
        Start({"/" + kName}, runtime);
        // Once it says so, the tool is waiting for the lock.
        QByteArray said;
        // Collects standard error across polls until the waiting message appears, for up to 10 s;
        // output is cumulative because each read drains what has arrived so far.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (said += tool.readAllStandardError()).contains(kWaiting); }, 10000));
        EXPECT_EQ(tool.state(), QProcess::Running);
        // While it waits, the database has not been touched yet.
        EXPECT_EQ(CarNamesIn(database), QStringList{"current"});
        if (!runtime.isEmpty()) {
            // The first run is killed, so that only the run without a runtime folder is still
            // waiting when the lock is released.
            tool.kill();
            tool.waitForFinished(5000);
        }
    }

    // Releasing the lock lets the remaining tool go on with the restore; Finish then collects its
    // output.
    mainProgram.unlock();
    EXPECT_TRUE(Finish().startsWith(kSuccess));
    EXPECT_EQ(CarNamesIn(database), QStringList{"backed-up"});
    EXPECT_EQ(Relaunches(true), QStringList{});
}

namespace {

// Runs statements on the database at path, with the program's key.
void Craft(const QString& path, const QStringList& statements) {
    // Opens with the program's key; the first statement that fails stops the helper and fails the
    // test, naming the SQL.
    CAdoConnection connection;
    ASSERT_TRUE(connection.Open(path, "fjord"));
    for (const QString& sql : statements)
        ASSERT_TRUE(connection.ExecuteQuietly(sql)) << sql.toStdString();
}

} // namespace

// Points made by hand to harm the program: refused with their reason unless
// what they add is inert (a table or a column the program never reads).
TEST_F(RestoreToolTest, CraftedPointsAreRefusedUnlessWhatTheyAddIsInert) {
    // A point that has every schema table, but each with only a NO column, so the needed columns
    // are missing.
    const QString bare = home.BackupPath() + "bare-tables.bpt";
    {
        CAdoConnection connection;
        ASSERT_TRUE(connection.Open(bare, "fjord", CAdoConnection::OpenMode::CreateNew));
        for (const CMyTable& table : CarSchemaTables())
            ASSERT_TRUE(connection.ExecuteQuietly(
                QStringLiteral("CREATE TABLE \"%1\" (NO INTEGER PRIMARY KEY)").arg(table.Name)));
    }
    // An empty reason means the restore must succeed; a null statement means the file is built
    // separately, outside the loop.
    const struct {
        const char* name;
        const char* statement; // on a sound point, before the restore
        const char* reason;    // empty: restored
    } cases[] = {
        {"bare-tables.bpt", nullptr, "数据库的数据表缺少本程序需要的列"},
        {"trigger.bpt",
         "CREATE TRIGGER wipe AFTER INSERT ON Refuel BEGIN DELETE FROM Maintain; END",
         "数据库中含有触发器或视图，本程序的数据库没有这些"},
        {"view.bpt", "CREATE VIEW everything AS SELECT * FROM Refuel",
         "数据库中含有触发器或视图，本程序的数据库没有这些"},
        {"cut.bpt", nullptr, "文件已损坏或不完整"},
        {"extra-table.bpt", "CREATE TABLE Notes (Text TEXT)", ""},
        {"extra-column.bpt", "ALTER TABLE Refuel ADD COLUMN Station TEXT", ""},
    };
    for (const auto& c : cases) {
        const QString path = home.BackupPath() + QString::fromUtf8(c.name);
        // A sound point named after its own file name, then one statement applied to it.
        if (c.statement) {
            WriteCarDatabase(path, c.name);
            Craft(path, {QString::fromUtf8(c.statement)});
        }
    }
    // cut.bpt keeps only the first half of a sound point's bytes, for example 40960 bytes out of
    // 81920.
    const QByteArray whole = ReadFile(home.BackupPath() + kName);
    WriteFile(home.BackupPath() + "cut.bpt", whole.left(whole.size() / 2));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken fresh on each pass because the cases that succeed replace the database and add
        // kept points.
        const QByteArray databaseBytes = ReadFile(database);
        const QStringList before = BackupFiles();
        Start({"/" + QString::fromUtf8(c.name)});
        const QString output = Finish();
        // Tests the first character, since an empty reason is the success marker.
        if (*c.reason) {
            EXPECT_EQ(output, Failure(QString::fromUtf8(c.reason)));
            EXPECT_EQ(ReadFile(database), databaseBytes);
            EXPECT_EQ(BackupFiles(), before);
        } else {
            EXPECT_TRUE(output.startsWith(kSuccess)) << output.toStdString();
            // Each sound point stores its file name as its single car, so a success shows that
            // name in the database.
            EXPECT_EQ(CarNamesIn(database), QStringList{c.name});
        }
        // Whether refused or restored, nothing is left beside the database.
        EXPECT_EQ(QDir(home.ConfigPath()).entryList(QDir::Files), QStringList{"CAR.mdb"});
    }
}
