#pragma once
// What torvo-restore does, without its message boxes: wait until the main
// program has ended, then put a backup point in place of the database file.

#include <QLockFile>
#include <QString>
#include <chrono>
#include <memory>

// Waits up to timeout until the single-instance lock at lockPath can be
// taken, that is until the main program has ended (a lock left by a program
// that died counts as free). The lock is held as long as the returned object
// lives, so the main program cannot start during the copy; nullptr when the
// main program is still running after the time-out.
std::unique_ptr<QLockFile> WaitForMainProgramEnd(const QString& lockPath,
                                                 std::chrono::milliseconds timeout);

// Replaces databasePath with backupFolder + backupName. Only a plain file
// name of the backup folder is accepted. The old database stays intact when
// anything fails.
bool RestoreBackupPoint(const QString& backupFolder, const QString& backupName,
                        const QString& databasePath);
