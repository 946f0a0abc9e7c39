#include "database/app_paths.h"
#include "support/qt_print.h"
#include "maintenance/test_files.h"
#include "support/temp_home.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kName = QStringLiteral("CAR20120315-142530.bpt");
const QString kSuccess = QStringLiteral("数据恢复成功！\r\n\r\n O(∩_∩)O ");
const QString kFailure = QStringLiteral("数据恢复失败！ \r\n\r\n ~~o(>_<)o ~~");

// A program folder with copies of torvo-restore and of a recording "torvo",
// and a data home with a database and one backup point.
class RestoreToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = programDir.path() + "/";
        ASSERT_TRUE(QFile::copy(TORVO_RESTORE_BINARY, folder + "torvo-restore"));
        ASSERT_TRUE(QFile::copy(RECORDING_TORVO_BINARY, folder + "torvo"));
        record = home.Path() + "relaunches.txt";
        QDir().mkpath(home.ConfigPath());
        QDir().mkpath(home.BackupPath());
        WriteFile(home.ConfigPath() + "CAR.mdb", "current data");
        WriteFile(home.BackupPath() + kName, "backed-up data");
        WriteFile(home.Path() + "outside.bpt", "outside data");
    }

    void Start(const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TORVO_HOME", home.Path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TORVO_RELAUNCH_RECORD", record);
        tool.setProcessEnvironment(environment);
        tool.start(folder + "torvo-restore", arguments);
        ASSERT_TRUE(tool.waitForStarted(5000));
    }

    // What the tool reported, one line feed after each message; fails the
    // test when the tool did not end in time.
    QString Finish() {
        EXPECT_TRUE(tool.waitForFinished(15000));
        return QString::fromLocal8Bit(tool.readAllStandardOutput());
    }

    // The arguments of each start of the main program; waits a little for a
    // start that the tool made just before it ended.
    QStringList Relaunches(bool expectOne) {
        QDeadlineTimer deadline(expectOne ? 5000 : 300);
        while (!QFile::exists(record) && !deadline.hasExpired())
            QTest::qWait(20);
        const QString text = QString::fromLocal8Bit(ReadFile(record));
        return text.split(u'\n', Qt::SkipEmptyParts);
    }

    TempHome home;
    QTemporaryDir programDir;
    QString folder;
    QString record;
    QProcess tool;
};

} // namespace

TEST_F(RestoreToolTest, RestoresAndStartsTheMainProgramAgain) {
    Start({"/" + kName});
    EXPECT_EQ(Finish(), kSuccess + "\n");
    EXPECT_EQ(ReadFile(home.ConfigPath() + "CAR.mdb"), QByteArray("backed-up data"));
    EXPECT_EQ(Relaunches(true), QStringList{"/nopassword"});
    EXPECT_FALSE(QFile::exists(SingleInstanceLockPath())) << "the lock is released";
}

TEST_F(RestoreToolTest, RefusedNamesFailAndStartNothing) {
    for (const char* argument : {"/CAR20990101-000000.bpt", "/../outside.bpt", "/"}) {
        SCOPED_TRACE(argument);
        Start({QString::fromUtf8(argument)});
        EXPECT_EQ(Finish(), kFailure + "\n");
        EXPECT_EQ(ReadFile(home.ConfigPath() + "CAR.mdb"), QByteArray("current data"));
    }
    EXPECT_TRUE(Relaunches(false).isEmpty());
}

TEST_F(RestoreToolTest, WithoutSlashItEndsSilently) {
    for (const QStringList& arguments : {QStringList{}, QStringList{kName}}) {
        Start(arguments);
        EXPECT_EQ(Finish(), QString());
        EXPECT_EQ(ReadFile(home.ConfigPath() + "CAR.mdb"), QByteArray("current data"));
    }
    EXPECT_TRUE(Relaunches(false).isEmpty());
}

TEST_F(RestoreToolTest, WaitsUntilTheMainProgramHasEnded) {
    QLockFile mainProgram(SingleInstanceLockPath());
    mainProgram.setStaleLockTime(0);
    ASSERT_TRUE(mainProgram.tryLock());

    Start({"/" + kName});
    QTest::qWait(1000);
    EXPECT_EQ(tool.state(), QProcess::Running);
    EXPECT_EQ(ReadFile(home.ConfigPath() + "CAR.mdb"), QByteArray("current data"));

    mainProgram.unlock();
    EXPECT_EQ(Finish(), kSuccess + "\n");
    EXPECT_EQ(ReadFile(home.ConfigPath() + "CAR.mdb"), QByteArray("backed-up data"));
    EXPECT_EQ(Relaunches(true), QStringList{"/nopassword"});
}
