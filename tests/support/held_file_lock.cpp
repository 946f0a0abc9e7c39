/*
 * Simulates another program holding an exclusive lock on a database file. A worker thread opens
 * its own connection and runs BEGIN EXCLUSIVE, then reports through m_started and m_held under
 * m_mutex. It then waits on m_changed until hold passes or Release sets m_releaseAsked, and
 * commits.
 */
#include "held_file_lock.h"

#include "database/ado_connection.h"

HeldFileLock::HeldFileLock(const QString& path, const QString& key,
                           std::chrono::milliseconds hold) {
    m_thread = std::thread([this, path, key, hold] {
        CAdoConnection connection;
        const bool held = connection.Open(path, key) &&
                          connection.ExecuteQuietly(QStringLiteral("BEGIN EXCLUSIVE"));
        {
            std::unique_lock lock(m_mutex);
            m_started = true;
            m_held = held;
            m_changed.notify_all();
            if (held)
                m_changed.wait_for(lock, hold, [this] { return m_releaseAsked; });
        }
        if (held)
            connection.ExecuteQuietly(QStringLiteral("COMMIT"));
    });
    // The constructor blocks until the worker has reported, so Held is settled by the time the
    // caller sees the object.
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_started; });
}

HeldFileLock::~HeldFileLock() {
    Release();
}

void HeldFileLock::Release() {
    {
        std::lock_guard lock(m_mutex);
        m_releaseAsked = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}
