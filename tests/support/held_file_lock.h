#pragma once
// Another program holding an exclusive lock on a database file for a while,
// the way a backup tool or the sqlcipher shell's BEGIN EXCLUSIVE does: the
// lock is held by a connection of its own on another thread, so the program
// under test can wait for it.

#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class HeldFileLock {
public:
    // Returns once the lock is held (or could not be taken, see Held); the
    // lock ends after hold, or at Release or destruction if earlier.
    HeldFileLock(const QString& path, const QString& key, std::chrono::milliseconds hold);
    ~HeldFileLock();
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;

    bool Held() const { return m_held; }
    // Ends the lock now and waits until it is gone.
    void Release();

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_held = false;
    bool m_releaseAsked = false;
};
