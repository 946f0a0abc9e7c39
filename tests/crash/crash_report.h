#pragma once
// What a crash child tells its parent: one line per event on its standard
// output, fields separated by tabs. A line is written with one write() and
// the parent reads only complete lines, so a kill never leaves half an event.

#include <QByteArray>
#include <QStringList>
#include <vector>

// Child side: writes the fields as one line, at once, unbuffered.
void WriteReportLine(const QStringList& fields);

// Parent side: the complete lines of what a child wrote, split into fields.
std::vector<QStringList> ReadReportLines(const QByteArray& output);
