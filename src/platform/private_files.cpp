#include "private_files.h"

#include "app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

bool SetMode(const QString& path, unsigned mode) {
    return ::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)) == 0;
}

// Makes folder where missing, then sets it and the regular files directly in
// it private.
bool SecureFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    bool ok = SetMode(folder, kPrivateFolderMode);
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (entry.isFile() && !entry.isSymLink())
            ok = SetMode(entry.filePath(), kPrivateFileMode) && ok;
    }
    return ok;
}

} // namespace

bool SecureDataHome() {
    const mode_t previous = ::umask(0077);
    ::umask(previous | 0077);
    const bool home = SecureFolder(DataHome());
    // A failure inside is not fatal: the program still runs on what it has.
    SecureFolder(ConfigFolder());
    SecureFolder(BackupFolder());
    return home;
}

bool MakeFilePrivate(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() && !file.isSymLink() && SetMode(path, kPrivateFileMode);
}
