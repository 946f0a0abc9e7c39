#pragma once
// Backup points of the database: time-stamped byte copies of config/CAR.mdb
// in the backup folder, their names and the texts of the backup list.

#include <QDateTime>
#include <QString>
#include <QStringList>

class CCarDatabase;

// Every backup point name has this length: "CAR20120315-142530.bpt".
inline constexpr int kBackupNameLength = 22;

// "CAR%04d%02d%02d-%02d%02d%02d.bpt" of the given local time.
QString BackupPointName(const QDateTime& time);

// The file name followed by "【备份时间：Y/MM/DD hh:mm:ss】", the numbers read
// back from fixed places of the name (any name gives some text).
QString BackupListEntry(const QString& fileName);

// The backup point a list entry stands for: the file name it shows, the text
// before its last "【备份时间：" (any name, of any length).
QString BackupPointOfEntry(const QString& entry);

// BackupPointName of the first second from now on that names no file of the
// folder yet, so a new point never replaces an existing one.
QString FreeBackupPointName(const QString& backupFolder, const QDateTime& now);

// Why backupFolder + name cannot be restored: the name leaves the folder, the
// file is no regular file of it, or it is no sound database of this program
// under key. Empty when it can be restored.
QString BackupPointProblem(const QString& backupFolder, const QString& name, const QString& key);

// Added to the list entry of a file that is no sound backup point.
inline constexpr char16_t kDamagedMark[] = u"【已损坏】";

// List entries for every file of the folder (no folders, no names starting
// with ".", no leftover copies), sorted by text, so backup points come
// oldest first. Each file is checked as a point to restore under key; one
// that fails (cut short by a kill, damaged, foreign) carries kDamagedMark.
QStringList BackupListEntries(const QString& backupFolder, const QString& key);

// Whether the list entry carries kDamagedMark.
bool IsDamagedEntry(const QString& entry);

// What a copy into the folder leaves behind when the program is killed in
// the moment between naming its finished temporary file and renaming that
// over the point: a point's name as this program makes it
// ("CAR20120315-142530.bpt"), a dot and six letters or digits. It is no
// backup point; the next backup removes it. Other names, which may be the
// user's own files, are never taken for one.
bool IsLeftoverCopyName(const QString& name);

// A name that stays inside the backup folder: not empty, not ".", no "/", no "..".
bool IsPlainBackupName(const QString& name);

enum class BackupResult {
    Done,
    NoDatabase,   // no database file to copy
    CopyFailed,   // no sound point could be made (Failure says why); none is left
    ReopenFailed, // the copy was tried but the database did not open again
};

struct BackupOutcome {
    BackupResult Result = BackupResult::CopyFailed;
    QString Name;    // the backup point's file name
    QString Failure; // why the copy failed, for the user
};

// Copies the database file to backupFolder + FreeBackupPointName(now), never
// over an existing file, with the key store beside it while a login password
// is set (written first, so a point never lacks the entry that opens it), and
// removes leftover copies. The connection is closed for the
// copy and opened again afterwards, so the copy holds every committed write and no write is under
// way while it is taken. The point counts as made only once it passes the same check as a point to
// restore (it opens with the database key); a point that does not is removed again.
BackupOutcome MakeBackupPoint(CCarDatabase& database, const QString& backupFolder,
                              const QDateTime& now);

// True when backupFolder + name was made under a login password: its copy of
// the key store lies beside it (platform/key_store_file.h), and only that
// password or the recovery code of then opens it.
bool HasBackupKeyEntry(const QString& backupFolder, const QString& name);

// Removes backupFolder + name and its copy of the key store; false when the
// name is not a plain file name of that folder or the file could not be
// removed.
bool DeleteBackupPoint(const QString& backupFolder, const QString& name);

// Puts a copy of the key store at keyStorePath (when there is one) at
// destination, atomically; with no key store, removes what lies at
// destination. False when it could not.
bool CopyKeyEntry(const QString& keyStorePath, const QString& destination);
