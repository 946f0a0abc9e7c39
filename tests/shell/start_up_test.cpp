// One copy at a time, and the command-line entry points of the real program.

#include "database/app_paths.h"
#include "shell/single_instance.h"

#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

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
    std::unique_ptr<QProcess> Start(const QStringList& arguments = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TORVO_HOME", home.Path());
        env.insert("XDG_CONFIG_HOME", profileDir.path()); // never the user's profile
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationDirPath() + "/torvo", arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    // The pid recorded in the lock file, once a copy holds it; 0 on time-out.
    qint64 WaitForLockOwner(qint64 pid) {
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            qint64 owner = 0;
            QString host, app;
            if (QLockFile(SingleInstanceLockPath()).getLockInfo(&owner, &host, &app) &&
                owner == pid)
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

TEST_F(ProgramRunTest, VersionAndHelpPrintAndExit) {
    auto version = Start({"--version"});
    ASSERT_TRUE(version->waitForFinished(10000));
    EXPECT_EQ(version->exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(version->readAllStandardOutput()).trimmed(), "Torvolan V1.2.08");

    auto help = Start({"--help"});
    ASSERT_TRUE(help->waitForFinished(10000));
    const QString text = QString::fromUtf8(help->readAllStandardOutput());
    EXPECT_TRUE(text.contains("--version")) << text.toStdString();
    EXPECT_TRUE(text.contains("/nopassword")) << text.toStdString();
}

} // namespace
