#pragma once
// Makes sure only one copy of the program runs per data home: a lock file
// held for the whole run. A lock left behind by a copy that crashed is
// recognised by its dead process and taken over.

#include <QLockFile>
#include <QString>

class CSingleInstance {
public:
    explicit CSingleInstance(const QString& lockPath);

    // False only while another copy holds the lock. When the lock file
    // cannot be made at all (no writable folder), the program still runs,
    // unguarded, rather than claim a copy that does not exist.
    bool TryAcquire();
    bool IsHeld() const { return m_lock.isLocked(); }

private:
    QLockFile m_lock;
};
