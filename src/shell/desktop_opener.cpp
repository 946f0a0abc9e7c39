/*
 * Starts an opener program on one address and does not wait for it to end. A failure is reported
 * in one of two ways: false at once when the program cannot start, or a later call of failed when
 * it exits with an error or crashes.
 */
#include "desktop_opener.h"

#include <QCoreApplication>
#include <QProcess>

bool OpenWithProgram(const QString& program, const QUrl& url, std::function<void()> failed) {
    // The application owns the process, so it is reaped after any window
    // that asked for it has gone.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed = std::move(failed)](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if ((status != QProcess::NormalExit || code != 0) && failed)
                             failed();
                     });
    process->start();
    if (process->waitForStarted())
        return true;
    // The signals are cut before the process is deleted, so the finished handler can never run for
    // it.
    process->disconnect();
    delete process;
    return false;
}
