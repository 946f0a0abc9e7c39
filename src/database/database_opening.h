#pragma once
// The car database file opened with its key on a worker thread, started as
// the program starts: deriving the key from the password is the slowest step
// of opening the file, and it runs while the window is being built. The
// worker then reads the current car's journal rows, which the first window
// sums, into the connection's cache. The opening only reads an existing
// file; creating one, and every failure, stays with the ordinary opening on
// the window's thread.

#include "ado_connection.h"

#include <QString>
#include <future>
#include <memory>

class CDatabaseOpening {
public:
    CDatabaseOpening(const QString& path, const QString& key);
    CDatabaseOpening(const CDatabaseOpening&) = delete;
    CDatabaseOpening& operator=(const CDatabaseOpening&) = delete;
    // Waits for the worker; a connection not taken is closed.
    ~CDatabaseOpening();

    // Waits for the worker and hands its connection to `connection` when it
    // opened this very path with this key; false otherwise (nothing changes
    // then). A connection is handed over once.
    bool TakeInto(CAdoConnection& connection, const QString& path, const QString& key);

private:
    const QString m_path;
    const QString m_key;
    std::unique_ptr<CAdoConnection> m_connection;
    std::future<bool> m_opened;
};
