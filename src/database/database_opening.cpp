#include "database_opening.h"

#include "car_database.h"

#include <QFileInfo>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kWorkerNiceness = 10;

} // namespace

CDatabaseOpening::CDatabaseOpening(const QString& path, const QString& key)
    : m_path(path), m_key(key), m_connection(std::make_unique<CAdoConnection>()) {
    // The worker has the connection to itself until the future is read. It
    // runs before the application object exists and must create no QObject
    // (no QSettings either): Qt would take it for the program's main thread.
    m_opened = std::async(std::launch::async, [connection = m_connection.get(), path, key] {
        // Deriving the key is plain computing with time to spare: it gives
        // way to the window's thread and the display server, which the
        // first sight of the window waits for.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNiceness);
        if (!QFileInfo(path).isFile() ||
            !connection->Open(path, key, CAdoConnection::OpenMode::Existing))
            return false;
        CCarDatabase::ReadAheadCurrentCar(*connection);
        return true;
    });
}

CDatabaseOpening::~CDatabaseOpening() {
    if (m_opened.valid())
        m_opened.wait();
}

bool CDatabaseOpening::TakeInto(CAdoConnection& connection, const QString& path,
                                const QString& key) {
    if (!m_opened.valid())
        return false;
    const bool opened = m_opened.get();
    if (!opened || path != m_path || key != m_key)
        return false;
    connection.Adopt(*m_connection);
    return true;
}
