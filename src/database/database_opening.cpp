#include "database_opening.h"

#include "car_database.h"
#include "engine_library.h"

#include <QFileInfo>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kWorkerNiceness = 10;

} // namespace

CDatabaseOpening::CDatabaseOpening(const QString& path, const QString& key)
    : m_path(path), m_key(key), m_connection(std::make_unique<CAdoConnection>()) {
    // The worker has the members to itself until the future is waited for.
    m_done = std::async(std::launch::async, [this] { Open(); });
}

CDatabaseOpening::~CDatabaseOpening() {
    if (m_done.valid())
        m_done.wait();
}

// Runs on the worker, before the application object exists: it must create
// no QObject (no QSettings either), or Qt would take it for the program's
// main thread. Its store has no prompt, so it reports nothing.
void CDatabaseOpening::Open() {
    // Loading the engine holds the loader's lock, which the window's thread
    // needs for Qt's plugins: it runs before the worker gives way.
    LoadEngine();
    // The rest is plain computing with time to spare: it gives way to the
    // window's thread and the display server, which the first sight of the
    // window waits for.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNiceness);
    if (!QFileInfo(m_path).isFile())
        return;
    CCarDatabase store(PromptFunction(), m_key);
    store.SetFilePath(m_path);
    if (!store.OpenDatabase())
        return;
    m_prepared = store.PrepareQuietly();
    const std::optional<QString> carId = store.GetCurrentCarID();
    m_carId = carId.value_or(QString());
    if (m_prepared && carId && !m_carId.isEmpty()) {
        m_totals = store.ComputeJournalTotals(m_carId);
        m_summed = true;
    }
    store.HandOver(*m_connection);
    m_opened = true;
}

bool CDatabaseOpening::TakeInto(CAdoConnection& connection, const QString& path, const QString& key,
                                bool* prepared) {
    if (!m_done.valid())
        return false;
    m_done.wait();
    if (m_taken || !m_opened || path != m_path || key != m_key)
        return false;
    m_taken = true;
    connection.Adopt(*m_connection);
    if (prepared)
        *prepared = m_prepared;
    return true;
}

bool CDatabaseOpening::TakeTotals(const QString& carId, JOURNALTOTALS& totals) {
    if (!m_taken || !m_summed || carId != m_carId)
        return false;
    m_summed = false;
    totals = m_totals;
    return true;
}
