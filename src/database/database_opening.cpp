#include "database_opening.h"

#include "app_paths.h"
#include "car_schema.h"

#include <QFileInfo>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kWorkerNiceness = 10;

// The first window shows the current car's journal totals, summed over its
// entries in each journal's (CarID, DateTimee) index. Reading them here
// leaves their pages decrypted in the connection's cache.
void ReadAheadCurrentCar(CAdoConnection& connection) {
    auto current = connection.QueryQuietly(
        QStringLiteral("SELECT CarID FROM CarList WHERE Used = ?"), {QStringLiteral("YES")});
    QString carId;
    if (!current || !current->IsOpen() || current->IsEOF() ||
        !current->GetValueString(QStringLiteral("CarID"), carId))
        return;
    for (const CMyTable& table : CarSchemaTables())
        if (FindJournalTable(table.Name))
            connection.QueryQuietly(
                QStringLiteral(
                    "SELECT COUNT(*) FROM \"%1\" INDEXED BY \"%1_CarDate\" WHERE CarID = ?")
                    .arg(table.Name),
                {carId});
}

} // namespace

CDatabaseOpening::CDatabaseOpening()
    : CDatabaseOpening(DatabaseFilePath, DatabasePasswordSetting) {}

CDatabaseOpening::CDatabaseOpening(const QString& path, const QString& key)
    : CDatabaseOpening([path] { return path; }, [key] { return key; }) {}

CDatabaseOpening::CDatabaseOpening(std::function<QString()> path, std::function<QString()> key)
    : m_connection(std::make_unique<CAdoConnection>()) {
    // The worker has the connection and the two texts to itself until the
    // future is read.
    m_opened = std::async(std::launch::async, [this, path = std::move(path), key = std::move(key)] {
        // Deriving the key is plain computing with time to spare: it gives
        // way to the window's thread and the display server, which the
        // first sight of the window waits for.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNiceness);
        m_path = path();
        m_key = key();
        if (!QFileInfo(m_path).isFile() ||
            !m_connection->Open(m_path, m_key, CAdoConnection::OpenMode::Existing))
            return false;
        ReadAheadCurrentCar(*m_connection);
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
