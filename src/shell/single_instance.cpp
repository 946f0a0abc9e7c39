/*
 * Holds a lock file for one data home. TryAcquire takes the lock, or reports that another copy
 * holds it. When the file cannot be made, ExplainFailure inspects the folder so that FailureReason
 * and LockFailedText can say why.
 */
#include "single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// QLockFile says only "permission" or "unknown"; the folder tells more.
QString ExplainFailure(const QString& lockPath, QLockFile::LockError error) {
    const QFileInfo folder(QFileInfo(lockPath).absolutePath());
    if (!folder.exists())
        return QStringLiteral("目录不存在且无法创建，或无权访问");
    if (!folder.isDir())
        return QStringLiteral("路径不是目录");
    if (error == QLockFile::PermissionError || !folder.isWritable())
        return QStringLiteral("目录是只读的");
    QTemporaryFile probe(folder.absoluteFilePath() + QStringLiteral("/torvo-probe-XXXXXX"));
    if (!probe.open())
        return QStringLiteral("无法写入文件：") + probe.errorString();
    // The probe file could be written, so the folder accepts new files and only the lock file
    // itself failed.
    return QStringLiteral("无法写入锁文件（磁盘可能已满）");
}

} // namespace

CSingleInstance::CSingleInstance(const QString& lockPath) : m_lock(lockPath) {
    // The lock is held for hours: never judge it stale by its age, only by
    // its owner being gone.
    m_lock.setStaleLockTime(0);
}

CSingleInstance::Outcome CSingleInstance::TryAcquire() {
    // Calling this again while the lock is already held keeps the lock and reports success.
    if (m_lock.isLocked())
        return Outcome::Acquired;
    QDir().mkpath(QFileInfo(m_lock.fileName()).absolutePath());
    // A timeout of 0 tries once without waiting. LockFailedError then means another live process
    // holds the lock.
    if (m_lock.tryLock(0))
        return Outcome::Acquired;
    if (m_lock.error() == QLockFile::LockFailedError)
        return Outcome::HeldByOther;
    m_failureReason = ExplainFailure(m_lock.fileName(), m_lock.error());
    return Outcome::Failed;
}

QString LockFailedText(const QString& dataHome, const QString& reason) {
    return QStringLiteral("无法在数据目录 %1 中建立运行锁（%2）。\n"
                          "没有这把锁，无法确认是否已有另一个程序在使用同一个数据库，"
                          "因此程序不能启动。请检查该目录是否可写、磁盘是否已满。")
        .arg(QDir::toNativeSeparators(dataHome), reason);
}
