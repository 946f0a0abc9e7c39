#include "restore_job.h"

#include "backup/backup_points.h"
#include "backup/file_replace.h"
#include "database/ado_connection.h"
#include "database/data_key_store.h"
#include "database/database_file_check.h"
#include "platform/checked_file_writer.h"
#include "platform/key_store_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Opens path for reading only when it is a regular file itself: a symbolic
// link is refused by the open, so no file outside the backup folder is ever
// read, and a pipe or device never blocks the tool.
bool OpenRegularFile(const QString& path, QFile& file, QString& failure) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        failure = error == ENOENT  ? DatabaseFileProblemText(DatabaseFileProblem::Missing)
                  : error == ELOOP ? DatabaseFileProblemText(DatabaseFileProblem::NotRegular)
                                   : QStringLiteral("文件无法读取：%1").arg(SystemError(error));
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        failure = DatabaseFileProblemText(DatabaseFileProblem::NotRegular);
        return false;
    }
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}

// Copies in to the new file at path through the checked writer; empty when
// all of it is on the disk, else why not.
QString CopyChecked(QFile& in, const QString& path) {
    CheckedFileWriter out(path, CheckedFileWriter::Existing::Keep);
    if (!out.Open())
        return out.Failure();
    constexpr qint64 kChunk = 1 << 16;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return QStringLiteral("备份点无法读取：%1").arg(in.errorString());
        if (!out.Write(chunk))
            return out.Failure();
    }
    return out.Commit() ? QString() : out.Failure();
}

void SyncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::unique_ptr<QLockFile> WaitForMainProgramEnd(const QString& lockPath,
                                                 std::chrono::milliseconds timeout,
                                                 const std::function<void()>& onWaiting) {
    auto lock = std::make_unique<QLockFile>(lockPath);
    // The main program holds its lock for its whole run, so an old lock file
    // is no sign of a dead owner; only a vanished owner process is.
    lock->setStaleLockTime(std::chrono::milliseconds::zero());
    if (lock->tryLock(std::chrono::milliseconds::zero()))
        return lock;
    if (onWaiting)
        onWaiting();
    if (!lock->tryLock(timeout))
        return nullptr;
    return lock;
}

RestoreOutcome RestoreBackupPoint(const QString& backupFolder, const QString& backupName,
                                  const QString& databasePath, const QString& key,
                                  const QDateTime& now, const AskPasswordFunction& askPassword) {
    RestoreOutcome outcome;
    const auto fail = [&outcome](const QString& failure) {
        outcome.Failure = failure;
        return outcome;
    };
    if (!IsPlainBackupName(backupName))
        return fail(QStringLiteral("备份点名称无效"));
    QFile source;
    QString failure;
    if (!OpenRegularFile(backupFolder + backupName, source, failure))
        return fail(failure);

    // The point's own key: asked for before anything is written.
    QString pointKey = key;
    QByteArray pointKeyId;
    if (HasBackupKeyEntry(backupFolder, backupName)) {
        const KeyStoreRead entry = ReadKeyStoreFile(BackupKeyFilePath(backupFolder, backupName));
        const std::optional<QString> typed =
            askPassword ? askPassword(QStringLiteral("备份点【%1】是在设置了登录密码时备份的，"
                                                     "请输入当时的密码或恢复码：")
                                          .arg(backupName))
                        : std::nullopt;
        if (!typed)
            return fail(QStringLiteral("未输入备份点的密码，数据未恢复"));
        const UnlockResult unlocked = CDataKeyStore().Unlock(entry, *typed);
        if (unlocked.Failure == UnlockFailure::Damaged)
            return fail(QStringLiteral("备份点的密码条目已损坏"));
        if (unlocked.Failure != UnlockFailure::None)
            return fail(QStringLiteral("密码或恢复码不正确，数据未恢复"));
        pointKey = RawKeyText(unlocked.Key);
        pointKeyId = entry.Entry.KeyId;
    }

    // The point is copied beside the database first and checked there, so
    // what is checked is exactly what is put in place, whatever happens to
    // the backup folder meanwhile.
    const QString databaseFolder = QFileInfo(databasePath).absolutePath();
    if (!QDir().mkpath(databaseFolder))
        return fail(QStringLiteral("数据文件夹【%1】无法创建").arg(databaseFolder));
    // A restore killed before its rename leaves its copy behind; the main
    // program has ended, so no other restore is under way to own one.
    const QString copyPrefix = QStringLiteral("CAR.mdb.restoring-");
    for (const QString& left :
         QDir(databaseFolder)
             .entryList({copyPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(databaseFolder + u'/' + left);
    const QString copy =
        databaseFolder + u'/' + copyPrefix + QString::number(QCoreApplication::applicationPid());
    // Whatever stops the restore from here on, the copy goes.
    const auto failWithCopy = [&](const QString& failure) {
        QFile::remove(copy);
        return fail(failure);
    };
    if (const QString copyFailure = CopyChecked(source, copy); !copyFailure.isEmpty())
        return failWithCopy(QStringLiteral("备份点无法复制到数据文件夹：%1").arg(copyFailure));
    const DatabaseFileProblem problem = CheckDatabaseFile(copy, pointKey);
    if (problem != DatabaseFileProblem::None)
        return failWithCopy(DatabaseFileProblemText(problem));
    // Under the current data key the copy stays as it is; under another one
    // it goes back to the key setting, as a point made without a password.
    const QString keyStorePath = KeyStorePathFor(databasePath);
    const KeyStoreRead current = ReadKeyStoreFile(keyStorePath);
    const bool sameDataKey = !pointKeyId.isEmpty() && current.State == KeyStoreState::Present &&
                             current.Entry.KeyId == pointKeyId;
    if (!pointKeyId.isEmpty() && !sameDataKey) {
        CAdoConnection rekeying;
        if (!rekeying.Open(copy, pointKey) || !rekeying.Rekey(key))
            return failWithCopy(QStringLiteral("备份点无法重新加密"));
        rekeying.Close();
    }

    if (QFileInfo::exists(databasePath)) {
        const QString kept = FreeBackupPointName(backupFolder, now);
        QString error;
        if (kept.isEmpty() || !CopyKeyEntry(keyStorePath, BackupKeyFilePath(backupFolder, kept)))
            return failWithCopy(QStringLiteral("现有数据的密码条目无法保存"));
        if (!ReplaceFileWithCopy(databasePath, backupFolder + kept, &error,
                                 CheckedFileWriter::Existing::Keep))
            return failWithCopy(QStringLiteral("现有数据无法保存为备份点：%1").arg(error));
        outcome.KeptPoint = kept;
    }

    // rename() replaces the directory entry itself: a symbolic link in place
    // of the database is replaced, its target is never written.
    if (::rename(QFile::encodeName(copy).constData(),
                 QFile::encodeName(databasePath).constData()) != 0)
        return failWithCopy(QStringLiteral("数据文件无法替换：%1").arg(FileErrorReason(errno)));
    // A rollback journal left by a main program that died mid-write belongs
    // to the old file; the engine would roll it back into the restored one.
    QFile::remove(databasePath + QStringLiteral("-journal"));
    SyncFolder(databaseFolder);
    outcome.Restored = true;
    return outcome;
}
