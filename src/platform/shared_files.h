#pragma once
// Where the program's shared files (the help document) and modules are:
// beside the executable in the build tree; once installed, in
// <prefix>/share/torvo and <libdir>/torvo. All are found from the
// executable's folder.

#include <QString>
#include <QStringList>

// The folders searched, in order, each ending in "/".
QStringList SharedFileFolders(const QString& programFolder);

// The first folder's file that exists; the file beside the executable when
// none does, so a message can name where it was looked for first.
QString FindSharedFile(const QString& programFolder, const QString& name);

// The module's path (programFolder ends in "/"): beside the executable, else
// in the installed module folder; the latter when neither exists.
QString FindProgramModule(const QString& programFolder, const QString& name);
