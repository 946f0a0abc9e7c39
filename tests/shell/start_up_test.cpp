// One copy at a time, and the command-line entry points of the real program.

#include "platform/app_paths.h"
#include "shell/program_version.h"
#include "shell/single_instance.h"

#include "maintenance/car_files.h"
#include "maintenance/test_files.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

TEST(SingleInstanceTest, SecondOwnerIsRefusedWhileTheFirstHoldsTheLock) {
    TempHome home;
    const QString path = SingleInstanceLockPath();
    auto first = std::make_unique<CSingleInstance>(path);
    CSingleInstance second(path);
    ASSERT_TRUE(first->TryAcquire());
    EXPECT_TRUE(first->TryAcquire()) << "asking again keeps the lock";
    EXPECT_FALSE(second.TryAcquire());
    first.reset();
    EXPECT_TRUE(second.TryAcquire());

    // Another data home has a lock of its own.
    TempHome other;
    EXPECT_NE(SingleInstanceLockPath(), path);
    EXPECT_TRUE(CSingleInstance(SingleInstanceLockPath()).TryAcquire());

    // A lock that cannot be made at all does not pretend another copy runs.
    CSingleInstance nowhere(QStringLiteral("/proc/torvo-no-such-folder/torvo.lock"));
    EXPECT_TRUE(nowhere.TryAcquire());
    EXPECT_FALSE(nowhere.IsHeld());
}

// The real program, started as its own process on the offscreen platform.
class ProgramRunTest : public ::testing::Test {
protected:
    // dataHome: the data home as the program is given it, home's by default.
    std::unique_ptr<QProcess> Start(const QStringList& arguments = {},
                                    const QString& dataHome = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TORVO_HOME", dataHome.isEmpty() ? home.Path() : dataHome);
        env.insert("XDG_CONFIG_HOME", profileDir.path()); // never the user's profile
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationDirPath() + "/torvo", arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    // The pid recorded in the lock file, once a copy holds it; 0 on time-out.
    qint64 WaitForLockOwner(qint64 pid, const QString& lockPath = SingleInstanceLockPath()) {
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            qint64 owner = 0;
            QString host, app;
            if (QLockFile(lockPath).getLockInfo(&owner, &host, &app) && owner == pid)
                return owner;
            QThread::msleep(50);
        }
        return 0;
    }

    static void Kill(QProcess& process) {
        process.kill();
        process.waitForFinished(10000);
    }

    TempHome home;
    QTemporaryDir profileDir;
};

TEST_F(ProgramRunTest, SecondCopyReportsTheRunningOneAndEnds) {
    auto first = Start();
    ASSERT_NE(WaitForLockOwner(first->processId()), 0) << "the first copy never took the lock";

    auto second = Start({"/nopassword"});
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_TRUE(
        QString::fromUtf8(second->readAllStandardError()).contains("Torvolan: 程序已经运行！"));
    EXPECT_EQ(first->state(), QProcess::Running) << "the running copy is left alone";

    // A copy that crashed leaves its lock file behind; the next start takes it over.
    Kill(*first);
    auto third = Start();
    EXPECT_NE(WaitForLockOwner(third->processId()), 0);
    EXPECT_EQ(third->state(), QProcess::Running);
    Kill(*third);
}

TEST_F(ProgramRunTest, OneDataHomeSpelledTwoWaysRunsOneCopy) {
    QTemporaryDir links;
    const QString link = links.path() + "/home-link";
    ASSERT_TRUE(QFile::link(home.Path(), link));
    auto first = Start();
    ASSERT_NE(WaitForLockOwner(first->processId()), 0);

    for (const QString& spelling : {home.Path() + "./", home.Path() + "config/../", link}) {
        SCOPED_TRACE(spelling.toStdString());
        auto second = Start({"/nopassword"}, spelling);
        ASSERT_TRUE(second->waitForFinished(30000));
        EXPECT_EQ(second->exitCode(), 1);
        EXPECT_EQ(first->state(), QProcess::Running);
    }
    Kill(*first);
}

// Everything the program keeps is the user's alone, whatever the umask it
// was started with and whatever modes an older data home had.
TEST_F(ProgramRunTest, TheDataHomeIsPrivateAfterTheStart) {
    const QString fresh = home.Path() + "fresh/";
    const QString older = home.Path() + "older/";
    const QString profile = profileDir.path() + "/TorvoCars/Torvo.conf";
    for (const QString& folder : {older, older + "config/", older + "backup/"}) {
        QDir().mkpath(folder);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    }
    WriteCarDatabase(older + "config/CAR.mdb", "older");
    const QStringList olderFiles{"config/CAR.mdb", "config/sysfile.cfg",
                                 "backup/CAR20120315-142530.bpt", "notes.txt"};
    for (const QString& file : olderFiles.mid(1))
        WriteFile(older + file, "kept as it is");
    QDir().mkpath(QFileInfo(profile).absolutePath());
    WriteFile(profile, "[Update]\nPageAddress=http://127.0.0.1:1/\n");
    QHash<QString, QByteArray> contents;
    for (const QString& file : olderFiles) {
        ASSERT_EQ(::chmod(QFile::encodeName(older + file).constData(), 0644), 0);
        contents[file] = ReadFile(older + file);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(profile).constData(), 0644), 0);

    const mode_t previous = ::umask(022);
    for (const QString& dataHome : {fresh, older}) {
        SCOPED_TRACE(dataHome.toStdString());
        auto program = Start({"/nopassword"}, dataHome);
        ASSERT_NE(WaitForLockOwner(program->processId(), dataHome + "torvo.lock"), 0);
        QDeadlineTimer opened(30000);
        while (!QFile::exists(dataHome + "config/CAR.mdb") && !opened.hasExpired())
            QThread::msleep(50);
        Kill(*program);
        for (const QString& folder : {dataHome, dataHome + "config/", dataHome + "backup/"})
            EXPECT_EQ(FileMode(folder), 0700u) << folder.toStdString();
        EXPECT_EQ(FileMode(dataHome + "config/CAR.mdb"), 0600u);
    }
    ::umask(previous);
    for (const QString& file : olderFiles) {
        EXPECT_EQ(FileMode(older + file), 0600u) << file.toStdString();
        EXPECT_EQ(ReadFile(older + file), contents[file]) << file.toStdString();
    }
    EXPECT_EQ(FileMode(profile), 0600u);
}

TEST_F(ProgramRunTest, VersionAndHelpPrintAndExit) {
    auto version = Start({"--version"});
    ASSERT_TRUE(version->waitForFinished(10000));
    EXPECT_EQ(version->exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(version->readAllStandardOutput()).trimmed(),
              "Torvolan " + kVersionText);

    auto help = Start({"--help"});
    ASSERT_TRUE(help->waitForFinished(10000));
    const QString text = QString::fromUtf8(help->readAllStandardOutput());
    EXPECT_TRUE(text.contains("--version")) << text.toStdString();
    EXPECT_TRUE(text.contains("/nopassword")) << text.toStdString();
    for (const char* option : {"--import", "--car", "--units", "--dates", "--journal", "--dry-run"})
        EXPECT_TRUE(text.contains(option)) << option;
}

} // namespace
