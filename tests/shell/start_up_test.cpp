// One copy at a time, and the command-line entry points of the real program.

#include "platform/app_paths.h"
#include "shell/instance_channel.h"
#include "shell/program_version.h"
#include "shell/single_instance.h"
#include "shell/window_front.h"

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
#include <QWidget>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

TEST(SingleInstanceTest, SecondOwnerIsRefusedWhileTheFirstHoldsTheLock) {
    TempHome home;
    const QString path = SingleInstanceLockPath();
    using Outcome = CSingleInstance::Outcome;
    auto first = std::make_unique<CSingleInstance>(path);
    CSingleInstance second(path);
    ASSERT_EQ(first->TryAcquire(), Outcome::Acquired);
    EXPECT_EQ(first->TryAcquire(), Outcome::Acquired) << "asking again keeps the lock";
    EXPECT_EQ(second.TryAcquire(), Outcome::HeldByOther);
    first.reset();
    EXPECT_EQ(second.TryAcquire(), Outcome::Acquired);

    // Another data home has a lock of its own.
    TempHome other;
    EXPECT_NE(SingleInstanceLockPath(), path);
    EXPECT_EQ(CSingleInstance(SingleInstanceLockPath()).TryAcquire(), Outcome::Acquired);

    // A lock that cannot be made at all cannot vouch that no other copy
    // runs: the start is refused, with the reason.
    CSingleInstance nowhere(QStringLiteral("/proc/torvo-no-such-folder/torvo.lock"));
    EXPECT_EQ(nowhere.TryAcquire(), Outcome::Failed);
    EXPECT_FALSE(nowhere.IsHeld());
    EXPECT_FALSE(nowhere.FailureReason().isEmpty());
}

// The running copy's side of a second start: a minimised window comes back
// in the state it had, and the asker hears that it did.
TEST(InstanceChannelTest, AShowRequestBringsTheWindowBackAndIsAnswered) {
    TempHome home;
    const QString socketPath = InstanceSocketPath(SingleInstanceLockPath());
    ASSERT_FALSE(socketPath.isEmpty());
    EXPECT_FALSE(CInstanceChannel::AskToShow(socketPath, 1000)) << "nobody listens yet";

    QWidget window;
    window.showMaximized();
    window.showMinimized();
    CInstanceChannel channel(socketPath);
    QObject::connect(&channel, &CInstanceChannel::ShowRequested,
                     [&window] { BringWindowToFront(window); });
    ASSERT_TRUE(channel.Listen());

    auto asked = std::async(std::launch::async, [&socketPath] {
        return CInstanceChannel::AskToShow(socketPath, 10000);
    });
    while (asked.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(asked.get());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isMaximized());

    // Anything but the one request is dropped unanswered.
    auto garbage = std::async(std::launch::async, [&socketPath] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(),
                     sizeof address.sun_path - 1);
        char answer = 0;
        const bool sent =
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::write(fd, "quit\n", 5) == 5;
        const ssize_t got = sent ? ::read(fd, &answer, 1) : -1;
        ::close(fd);
        return sent && got == 0;
    });
    int shows = 0;
    QObject::connect(&channel, &CInstanceChannel::ShowRequested, [&shows] { ++shows; });
    while (garbage.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(garbage.get()) << "closed without an answer";
    EXPECT_EQ(shows, 0);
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

    // The running copy listens once it holds the lock.
    void WaitForSocket() {
        const QString path = InstanceSocketPath(SingleInstanceLockPath());
        QDeadlineTimer deadline(30000);
        while (!QFileInfo(path).exists() && !deadline.hasExpired())
            QThread::msleep(50);
        ASSERT_TRUE(QFileInfo(path).exists());
    }

    static void Kill(QProcess& process) {
        process.kill();
        process.waitForFinished(10000);
    }

    TempHome home;
    QTemporaryDir profileDir;
};

TEST_F(ProgramRunTest, SecondCopyRaisesTheRunningOneAndEnds) {
    auto first = Start();
    ASSERT_NE(WaitForLockOwner(first->processId()), 0) << "the first copy never took the lock";
    WaitForSocket();

    // The running copy answers once its window is up front: no box then.
    auto second = Start({"/nopassword"});
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_FALSE(QString::fromUtf8(second->readAllStandardError()).contains("程序已经运行！"));
    EXPECT_EQ(first->state(), QProcess::Running) << "the running copy stays";

    // A copy that crashed leaves its lock file and socket behind; the next
    // start takes both over.
    Kill(*first);
    auto third = Start();
    EXPECT_NE(WaitForLockOwner(third->processId()), 0);
    EXPECT_EQ(third->state(), QProcess::Running);
    // The dead copy's socket file is still there until the new copy
    // replaces it: ask until the new copy answers.
    QDeadlineTimer deadline(30000);
    bool answered = false;
    while (!answered && !deadline.hasExpired())
        answered = CInstanceChannel::AskToShow(InstanceSocketPath(SingleInstanceLockPath()), 1000);
    EXPECT_TRUE(answered);
    Kill(*third);
}

TEST_F(ProgramRunTest, SecondCopySaysSoWhenTheHolderDoesNotAnswer) {
    // A holder of the lock that never listens: the box is all that is left.
    CSingleInstance holder(SingleInstanceLockPath());
    ASSERT_EQ(holder.TryAcquire(), CSingleInstance::Outcome::Acquired);
    auto second = Start({"/nopassword"});
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_TRUE(
        QString::fromUtf8(second->readAllStandardError()).contains("Torvolan: 程序已经运行！"));
}

// Two copies must never share one database unseen: without a lock the
// program does not start, and says where and why.
TEST_F(ProgramRunTest, AReadOnlyDataHomeRefusesTheStart) {
    const QString readOnly = home.Path() + "read-only/";
    ASSERT_TRUE(QDir().mkpath(readOnly + "config"));
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0555), 0);
    // Folder modes do not bind root: the program then runs as nobody, who
    // may pass through the test's folders but write nothing in the home.
    const bool asNobody = ::geteuid() == 0;
    if (asNobody) {
        ASSERT_EQ(::chmod(QFile::encodeName(home.Path()).constData(), 0711), 0);
    }
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TORVO_HOME", readOnly);
    env.insert("HOME", readOnly);
    env.insert("XDG_CONFIG_HOME", readOnly + "config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("XDG_RUNTIME_DIR");
    program->setProcessEnvironment(env);
    if (asNobody)
        program->setChildProcessModifier([] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(99);
        });
    program->start(QCoreApplication::applicationDirPath() + "/torvo", {"/nopassword"});
    ASSERT_TRUE(program->waitForFinished(30000));
    ::chmod(QFile::encodeName(readOnly).constData(), 0700);
    ASSERT_NE(program->exitCode(), 99) << "could not become nobody";
    EXPECT_EQ(program->exitCode(), 1);
    const QString said = QString::fromUtf8(program->readAllStandardError());
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(readOnly))) << said.toStdString();
    EXPECT_TRUE(said.contains("只读")) << said.toStdString();
    EXPECT_FALSE(QFile::exists(readOnly + "config/CAR.mdb")) << "no database was made";
}

TEST_F(ProgramRunTest, OneDataHomeSpelledTwoWaysRunsOneCopy) {
    QTemporaryDir links;
    const QString link = links.path() + "/home-link";
    ASSERT_TRUE(QFile::link(home.Path(), link));
    auto first = Start();
    ASSERT_NE(WaitForLockOwner(first->processId()), 0);
    WaitForSocket();

    for (const QString& spelling : {home.Path() + "./", home.Path() + "config/../", link}) {
        SCOPED_TRACE(spelling.toStdString());
        auto second = Start({"/nopassword"}, spelling);
        ASSERT_TRUE(second->waitForFinished(30000));
        EXPECT_EQ(second->exitCode(), 0) << "it raised the first copy";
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
    EXPECT_FALSE(text.contains("/nopassword")) << "no switch skips the login";
    for (const char* option : {"--report", "--year", "--import", "--car", "--units", "--dates",
                               "--journal", "--dry-run"})
        EXPECT_TRUE(text.contains(option)) << option;
}

} // namespace
