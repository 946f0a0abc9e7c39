/*
 * Names, lists, makes and deletes backup points. BackupPointName stamps a time into a fixed-width
 * name, and BackupListEntry reads that time back from fixed character positions for the list text;
 * BackupPointOfEntry strips the text off again. MakeBackupPoint picks an unused name, removes
 * leftover copies and writes the key entry. It then closes the database, copies its file, checks
 * the copy and reopens the database. BackupListEntries lists the folder's files and marks each one
 * that fails BackupPointProblem.
 */
#include "backup_points.h"

#include "database/car_database.h"
#include "database/database_file_check.h"
#include "file_replace.h"
#include "platform/app_paths.h"
#include "platform/key_store_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The decimal number at the start of text: leading blanks skipped, stops at
// the first non-digit, 0 without digits.
int LeadingNumber(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    int value = 0;
    // Only ASCII digits count: isDigit alone also accepts digits of other scripts, and their
    // unicode() minus '0' is not their value. Example: "  07x" gives 7, and "ab" gives 0.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i)
        value = value * 10 + (text.at(i).unicode() - u'0');
    return value;
}

// The number at the 1-based character positions first..first+count-1.
int NumberAt(const QString& name, int first, int count) {
    // Example: in CAR20120315-142530.bpt, positions 4 to 7 give 2012 and positions 13 to 14 give
    // 14. A name too short for a field gives 0 for it.
    return LeadingNumber(name.mid(first - 1, count));
}

} // namespace

QString BackupPointName(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    return QString::asprintf("CAR%04d%02d%02d-%02d%02d%02d.bpt", d.year(), d.month(), d.day(),
                             t.hour(), t.minute(), t.second());
}

QString BackupListEntry(const QString& fileName) {
    return fileName + QString::asprintf("【备份时间：%d/%02d/%02d %02d:%02d:%02d】",
                                        NumberAt(fileName, 4, 4), NumberAt(fileName, 8, 2),
                                        NumberAt(fileName, 10, 2), NumberAt(fileName, 13, 2),
                                        NumberAt(fileName, 15, 2), NumberAt(fileName, 17, 2));
}

QString BackupPointOfEntry(const QString& entry) {
    // The last marker is used, so a file name that contains the marker text comes back whole. A
    // damaged mark after the timestamp is cut off with it.
    const qsizetype time = entry.lastIndexOf(QStringLiteral("【备份时间："));
    return time < 0 ? entry : entry.left(time);
}

QString FreeBackupPointName(const QString& backupFolder, const QDateTime& now) {
    // A day of seconds is far more than any run of restores can use up.
    constexpr int kSecondsToTry = 24 * 60 * 60;
    // Tries now, then now plus one second, and so on. QFileInfo::exists is false for a link that
    // points to nothing, so isSymLink keeps such a link from being overwritten.
    for (int second = 0; second < kSecondsToTry; ++second) {
        const QString name = BackupPointName(now.addSecs(second));
        const QFileInfo file(backupFolder + name);
        if (!file.exists() && !file.isSymLink())
            return name;
    }
    return {};
}

QString BackupPointProblem(const QString& backupFolder, const QString& name, const QString& key) {
    // The name is checked first, so CheckDatabaseFile is never given a path outside the folder.
    if (!IsPlainBackupName(name))
        return QStringLiteral("备份点名称无效");
    return DatabaseFileProblemText(CheckDatabaseFile(backupFolder + name, key));
}

QStringList BackupListEntries(const QString& backupFolder, const QString& key) {
    QStringList entries;
    const QFileInfoList files = QDir(backupFolder).entryInfoList(QDir::Files);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        if (name.startsWith(u'.') || IsLeftoverCopyName(name))
            continue;
        QString entry = BackupListEntry(name);
        if (!BackupPointProblem(backupFolder, name, key).isEmpty())
            entry += QString::fromUtf16(kDamagedMark);
        entries << entry;
    }
    // Each entry starts with the file name, whose fixed-width digits make text order the same as
    // time order.
    entries.sort();
    return entries;
}

bool IsDamagedEntry(const QString& entry) {
    return entry.endsWith(QString::fromUtf16(kDamagedMark));
}

bool IsLeftoverCopyName(const QString& name) {
    static const QRegularExpression leftover(
        QStringLiteral("^CAR\\d{8}-\\d{6}\\.bpt\\.[A-Za-z0-9]{6}$"));
    return leftover.match(name).hasMatch();
}

bool IsPlainBackupName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && !name.contains(u'/') &&
           !name.contains(QStringLiteral(".."));
}

BackupOutcome MakeBackupPoint(CCarDatabase& database, const QString& backupFolder,
                              const QDateTime& now) {
    BackupOutcome outcome;
    const QString source = DatabaseFilePath();
    if (!QFileInfo(source).isFile()) {
        outcome.Result = BackupResult::NoDatabase;
        return outcome;
    }
    // mkpath also reports success when the folder already exists; isDir rejects a path that is a
    // file.
    if (!QDir().mkpath(backupFolder) || !QFileInfo(backupFolder).isDir()) {
        outcome.Failure = QStringLiteral("备份文件夹【%1】无法创建").arg(backupFolder);
        return outcome;
    }
    // The clock may have been set back (end of summer time, a time server):
    // the second's name may be an older point's, which must stay.
    outcome.Name = FreeBackupPointName(backupFolder, now);
    if (outcome.Name.isEmpty()) {
        outcome.Failure =
            QStringLiteral("备份文件夹【%1】中没有可用的备份点名称").arg(backupFolder);
        return outcome;
    }

    QDir folder(backupFolder);
    // Hidden names are listed too, so leftovers are found even if marked hidden.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (IsLeftoverCopyName(name))
            folder.remove(name);

    const QString point = backupFolder + outcome.Name;
    // The key entry is written before the copy. With no key store, CopyKeyEntry removes any stale
    // entry under this name.
    if (!CopyKeyEntry(KeyStoreFilePath(), BackupKeyFilePath(backupFolder, outcome.Name))) {
        outcome.Failure = QStringLiteral("密码条目无法保存到备份文件夹");
        return outcome;
    }
    // Only a connection that was open before the copy is reopened afterwards.
    const bool wasOpen = database.IsOpen();
    database.Close();
    bool made =
        ReplaceFileWithCopy(source, point, &outcome.Failure, CheckedFileWriter::Existing::Keep);
    if (made) {
        // A point that could not be restored is no backup: do not keep it.
        const DatabaseFileProblem problem = CheckDatabaseFile(point, database.Password());
        if (problem != DatabaseFileProblem::None) {
            QFile::remove(point);
            outcome.Failure = QStringLiteral("备份点未通过检查（%1），已删除")
                                  .arg(DatabaseFileProblemText(problem));
            made = false;
        }
    }
    // A failed reopen takes precedence over the copy's result, so the caller learns the database
    // is closed even when the point was made.
    if (wasOpen && !database.OpenDatabase())
        outcome.Result = BackupResult::ReopenFailed;
    else
        outcome.Result = made ? BackupResult::Done : BackupResult::CopyFailed;
    return outcome;
}

bool HasBackupKeyEntry(const QString& backupFolder, const QString& name) {
    return IsPlainBackupName(name) && QFileInfo::exists(BackupKeyFilePath(backupFolder, name));
}

bool DeleteBackupPoint(const QString& backupFolder, const QString& name) {
    // The key entry is removed only after the point itself is gone, and that removal's result is
    // not checked.
    if (!IsPlainBackupName(name) || !QFile::remove(backupFolder + name))
        return false;
    QFile::remove(BackupKeyFilePath(backupFolder, name));
    return true;
}

bool CopyKeyEntry(const QString& keyStorePath, const QString& destination) {
    QFile store(keyStorePath);
    if (!store.exists())
        return RemoveFileDurably(destination);
    return store.open(QIODevice::ReadOnly) && WriteFileAtomically(destination, store.readAll());
}
