#pragma once
// The main program's command line: --version and --help for the shell user,
// and the "/nopassword" switch with which the restore tool starts the program
// again. The switch is searched in the arguments joined by blanks, as the
// whole command line used to be searched, so it counts even inside another
// argument. Options the program does not know (Qt's own, such as
// -platform) are left alone.

#include <QString>
#include <QStringList>

class CCommandLine {
public:
    // arguments: as main() receives them, program first.
    void Parse(const QStringList& arguments);

    bool WantsVersion() const { return m_version; }
    bool WantsHelp() const { return m_help; }
    bool SkipsLogin() const { return m_skipLogin; }

    // "Torvolan " and the version text: what --version prints.
    static QString VersionLine();
    static QString HelpText();
    // True when the joined arguments contain "/nopassword" (case-sensitive).
    static bool ContainsNoPasswordSwitch(const QStringList& arguments);

private:
    bool m_version = false;
    bool m_help = false;
    bool m_skipLogin = false;
};
