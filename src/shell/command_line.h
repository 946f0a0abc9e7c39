#pragma once
// The main program's command line: --version and --help for the shell user.
// Options the program does not know (Qt's own, such as -platform, or the
// "/nopassword" older restore tools pass) are left alone: nothing on the
// command line skips the login.

#include <QString>
#include <QStringList>

class CCommandLine {
public:
    // arguments: as main() receives them, program first.
    void Parse(const QStringList& arguments);

    bool WantsVersion() const { return m_version; }
    bool WantsHelp() const { return m_help; }

    // "Torvolan " and the version text: what --version prints.
    static QString VersionLine();
    static QString HelpText();

private:
    bool m_version = false;
    bool m_help = false;
};
