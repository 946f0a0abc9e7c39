/*
 * Lists the program folder and, when it differs, the installed shared folder derived from it, then
 * picks the first of them that holds the wanted file.
 */
#include "shared_files.h"

#include "platform/install_layout.h"

#include <QDir>
#include <QFileInfo>

QStringList SharedFileFolders(const QString& programFolder) {
    QStringList folders{programFolder};
    const QString installed =
        QDir::cleanPath(programFolder + kSharedFolderFromProgram) + QLatin1Char('/');
    // cleanPath on both sides keeps an offset that resolves back to the program folder from adding
    // a duplicate entry.
    if (installed != QDir::cleanPath(programFolder) + QLatin1Char('/'))
        folders << installed;
    return folders;
}

QString FindSharedFile(const QString& programFolder, const QString& name) {
    const QStringList folders = SharedFileFolders(programFolder);
    for (const QString& folder : folders) {
        if (QFileInfo(folder + name).isFile())
            return folder + name;
    }
    // The list always starts with programFolder, so a missing file is reported beside the
    // executable.
    return folders.first() + name;
}

QString FindProgramModule(const QString& programFolder, const QString& name) {
    if (QFileInfo(programFolder + name).isFile())
        return programFolder + name;
    return QDir::cleanPath(programFolder + kModuleFolderFromProgram + name);
}
