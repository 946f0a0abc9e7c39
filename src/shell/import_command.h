#pragma once
// "torvo --import FILE --car NAME …": the import without the window, for
// scripts and many files. It reads the file into the same plan the import
// wizard shows, prints that plan as text, and stores it in one transaction
// unless --dry-run. It runs only while no copy of the program holds the data
// home, and asks for the login password on the terminal when one is set.

#include <QString>
#include <QStringList>
#include <cstdio>

class QSettings;

class CImportCommand {
public:
    // profile: the application profile, whose login password is asked for.
    CImportCommand(QSettings& profile, std::FILE* out = stdout, std::FILE* err = stderr);

    // True when the arguments ask for an import.
    static bool Requested(const QStringList& arguments);
    // The options' lines of --help.
    static QString HelpText();

    // The whole run, arguments as main() receives them; the process exit
    // code: 0 when records were stored (with --dry-run: would be), 1 when
    // nothing could be, 2 for a wrong command line.
    int Run(const QStringList& arguments);

private:
    void Print(const QString& text) const;
    void Fail(const QString& text) const;

    QSettings& m_profile;
    std::FILE* m_out;
    std::FILE* m_err;
};
