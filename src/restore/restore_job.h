#pragma once
// What torvo-restore does, without its message boxes: wait until the main
// program has ended, then put a backup point in place of the database file.

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Waits up to timeout until the single-instance lock at lockPath can be
// taken, that is until the main program has ended (a lock left by a program
// that died counts as free). The lock is held as long as the returned object
// lives, so the main program cannot start during the copy; nullptr when the
// main program is still running after the time-out. onWaiting, when given,
// is called once the lock is found taken, before the wait.
std::unique_ptr<QLockFile> WaitForMainProgramEnd(const QString& lockPath,
                                                 std::chrono::milliseconds timeout,
                                                 const std::function<void()>& onWaiting = {});

struct RestoreOutcome {
    bool Restored = false;
    QString Failure;   // why nothing was restored, in the user's words
    QString KeptPoint; // the backup point now holding the replaced database
};

// Asks for the password (or recovery code) a backup point was made under;
// nothing when the user cancels.
using AskPasswordFunction = std::function<std::optional<QString>(const QString& question)>;

// Replaces databasePath with backupFolder + backupName. Only a regular file
// of the backup folder (no symbolic link, no name leaving the folder) is
// taken, and only when its copy opens, passes the integrity check and holds
// the program's tables. A point made under a login password opens with the
// data key its own key entry gives for the password or recovery code that
// askPassword returns; any other point with key (the database password
// setting). A restored copy under another data key than the current one is
// re-encrypted under key, which the next login turns into the current data
// key. The database being replaced is first kept as a backup point of its
// own, named after now, with the current key entry. The old database stays
// intact when anything fails.
RestoreOutcome RestoreBackupPoint(const QString& backupFolder, const QString& backupName,
                                  const QString& databasePath, const QString& key,
                                  const QDateTime& now,
                                  const AskPasswordFunction& askPassword = {});
