#pragma once
// Where the program's shared files (the help document) are: beside the
// executable in the build tree, in <prefix>/share/torvo once installed. Both
// are found from the executable's folder.

#include <QString>
#include <QStringList>

// The folders searched, in order, each ending in "/".
QStringList SharedFileFolders(const QString& programFolder);

// The first folder's file that exists; the file beside the executable when
// none does, so a message can name where it was looked for first.
QString FindSharedFile(const QString& programFolder, const QString& name);
