#pragma once
// "torvo --import FILE --car NAME …": the import without the window, for
// scripts and many files. It reads the file into the same plan the import
// wizard shows, prints that plan as text, and stores it in one transaction
// unless --dry-run. It runs only while no copy of the program holds the data
// home, and asks for the login password on the terminal when one is set.

#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>

class CCarDatabase;
class QSettings;
struct ImportPlan;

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
    struct Request;
    // The command line read into request; false, said why, when it is wrong.
    bool ParseRequest(const QStringList& arguments, Request& request) const;
    // The id of the car named on the command line, empty when none is named;
    // nothing, said why, when the database has no such car.
    std::optional<QString> FindCar(CCarDatabase& database, const QString& name) const;
    // Reads the file as the request asks (with the journal and the date
    // order it names) into plan and prints what it was read as; the exit
    // code when the run ends here, said why.
    std::optional<int> ReadPlan(Request& request, ImportPlan& plan) const;
    // Finds the records already stored, fills the fill-ups' gauge readings
    // in, prints the plan and stores it unless it is a dry run; the exit code.
    int Store(CCarDatabase& database, ImportPlan& plan, const Request& request,
              const QString& carId) const;

    void Print(const QString& text) const;
    void Fail(const QString& text) const;

    QSettings& m_profile;
    std::FILE* m_out;
    std::FILE* m_err;
};
