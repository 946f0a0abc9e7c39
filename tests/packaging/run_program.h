#pragma once
// Runs a program to its end and keeps what it printed, for tests of the
// installed tree and the package.

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

inline ProgramRun
RunProgram(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
           int timeoutMs = 120000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForStarted(10000)) {
        run.err = program + QStringLiteral(": ") + process.errorString();
        return run;
    }
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished)
        process.kill();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Starts the main program on the offscreen platform with a fresh data home
// and profile, and waits until it made its database; it is killed after.
inline ::testing::AssertionResult StartsAndMakesItsDatabase(const QString& program) {
    QTemporaryDir home, profile;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TORVO_HOME", home.path());
    env.insert("XDG_CONFIG_HOME", profile.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, {});
    if (!process.waitForStarted(10000))
        return ::testing::AssertionFailure() << program.toStdString() << " did not start";
    const QString database = home.path() + "/config/CAR.mdb";
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(database) && !deadline.hasExpired() &&
           process.state() == QProcess::Running)
        QThread::msleep(50);
    const bool made = QFile::exists(database);
    const bool running = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished(10000);
    if (made && running)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << program.toStdString() << (made ? " ended" : " made no database") << ": "
           << process.readAllStandardError().toStdString();
}
