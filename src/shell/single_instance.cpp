#include "single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

CSingleInstance::CSingleInstance(const QString& lockPath) : m_lock(lockPath) {
    // The lock is held for hours: never judge it stale by its age, only by
    // its owner being gone.
    m_lock.setStaleLockTime(0);
}

bool CSingleInstance::TryAcquire() {
    if (m_lock.isLocked())
        return true;
    QDir().mkpath(QFileInfo(m_lock.fileName()).absolutePath());
    if (m_lock.tryLock(0))
        return true;
    if (m_lock.error() == QLockFile::LockFailedError)
        return false;
    qWarning("Cannot create the single-instance lock %s; running without it.",
             qUtf8Printable(m_lock.fileName()));
    return true;
}
