#include "database_opening.h"

#include <QFileInfo>

CDatabaseOpening::CDatabaseOpening(const QString& path, const QString& key)
    : m_path(path), m_key(key), m_connection(std::make_unique<CAdoConnection>()) {
    // The worker has the connection to itself until the future is read.
    m_opened = std::async(std::launch::async, [connection = m_connection.get(), path, key] {
        return QFileInfo(path).isFile() &&
               connection->Open(path, key, CAdoConnection::OpenMode::Existing);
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
