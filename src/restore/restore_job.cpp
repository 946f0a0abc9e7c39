#include "restore_job.h"

#include "maintenance/backup_points.h"
#include "maintenance/file_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::unique_ptr<QLockFile> WaitForMainProgramEnd(const QString& lockPath,
                                                 std::chrono::milliseconds timeout) {
    auto lock = std::make_unique<QLockFile>(lockPath);
    // The main program holds its lock for its whole run, so an old lock file
    // is no sign of a dead owner; only a vanished owner process is.
    lock->setStaleLockTime(std::chrono::milliseconds::zero());
    if (!lock->tryLock(timeout))
        return nullptr;
    return lock;
}

bool RestoreBackupPoint(const QString& backupFolder, const QString& backupName,
                        const QString& databasePath) {
    if (!IsPlainBackupName(backupName))
        return false;
    QDir().mkpath(QFileInfo(databasePath).absolutePath());
    if (!ReplaceFileWithCopy(backupFolder + backupName, databasePath))
        return false;
    // A rollback journal left by a main program that died mid-write belongs
    // to the old file; the engine would roll it back into the restored one.
    QFile::remove(databasePath + QStringLiteral("-journal"));
    return true;
}
