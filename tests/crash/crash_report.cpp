/*
 * Sends a child's events as tab-separated lines on standard output and parses them back on the
 * parent side, keeping only lines ended by a newline.
 */
#include "crash_report.h"

#include <unistd.h>

void WriteReportLine(const QStringList& fields) {
    const QByteArray line = fields.join(u'\t').toUtf8() + '\n';
    // Lines are far below PIPE_BUF, so the write is atomic on a pipe.
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n =
            ::write(STDOUT_FILENO, line.constData() + done, size_t(line.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

std::vector<QStringList> ReadReportLines(const QByteArray& output) {
    std::vector<QStringList> lines;
    // Text after the last newline is an event cut short by the kill, so it is dropped; output
    // without any newline gives no lines.
    const qsizetype end = output.lastIndexOf('\n');
    if (end < 0)
        return lines;
    for (const QByteArray& line : output.left(end).split('\n'))
        lines.push_back(QString::fromUtf8(line).split(u'\t'));
    return lines;
}
