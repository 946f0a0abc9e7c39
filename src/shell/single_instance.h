#pragma once
// Makes sure only one copy of the program runs per data home: a lock file
// held for the whole run. A lock left behind by a copy that crashed is
// recognised by its dead process and taken over.

#include <QLockFile>
#include <QString>

class CSingleInstance {
public:
    enum class Outcome {
        Acquired,
        HeldByOther, // another copy runs on this data home
        Failed,      // the lock file cannot be made: FailureReason() says why
    };

    explicit CSingleInstance(const QString& lockPath);

    // When the lock file cannot be made (read-only or full disk, no folder),
    // nothing can tell whether another copy runs on the same database, so
    // the program must not start: Failed.
    Outcome TryAcquire();
    bool IsHeld() const { return m_lock.isLocked(); }
    QString LockPath() const { return m_lock.fileName(); }
    // Why the lock could not be made, in the program's words.
    QString FailureReason() const { return m_failureReason; }

private:
    QLockFile m_lock;
    QString m_failureReason;
};

// The box shown when the lock could not be made.
QString LockFailedText(const QString& dataHome, const QString& reason);
