#pragma once
// The report from the command line: `torvo --report FILE.pdf [--car NAME]
// [--year YYYY]` writes the current (or named) car's report for all time
// (or one year) as a PDF, without the window. It takes the data home's lock
// for its run, so it refuses while the program runs on the same data home,
// and it asks for the login password on the terminal when one is set (no
// terminal, no report): the command line opens no way around the login.

#include "terminal_login.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>

class QSettings;

struct ReportRequest {
    QString File;
    QString Car; // empty: the current car
    std::optional<int> Year;
};

class CReportCommand {
public:
    // True when the arguments hold --report.
    static bool IsAsked(const QStringList& arguments);
    // The request, or none with the reason in error.
    static std::optional<ReportRequest> Parse(const QStringList& arguments, QString& error);
    // Writes the report (a QGuiApplication exists); the exit code: 0 written,
    // 1 refused or failed (the reason on err).
    static int Run(const ReportRequest& request, QSettings& profile,
                   const PasswordReader& readPassword, std::FILE* out, std::FILE* err);
};
