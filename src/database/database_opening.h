#pragma once
// The car database file opened with its key on a worker thread, started as
// the program starts: deriving the key and the first reads take time the
// window's thread spends building the window. On a file with every table the
// worker also adds the indexes it lacks and sums the current car's journals,
// which the first window shows. The opening only reads an existing file;
// creating one, and every failure, stays with the ordinary opening on the
// window's thread.

#include "ado_connection.h"
#include "journal_records.h"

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
    // opened this very path with this key; `prepared` (when given) then says
    // whether the worker found every table and added the missing indexes.
    // False otherwise (nothing changes then). A connection is handed over
    // once.
    bool TakeInto(CAdoConnection& connection, const QString& path, const QString& key,
                  bool* prepared = nullptr);
    // The journal totals of car `carId` as the worker summed them, once its
    // connection was taken; false when it summed another car or none.
    bool TakeTotals(const QString& carId, JOURNALTOTALS& totals);

private:
    void Open();

    const QString m_path;
    const QString m_key;
    // Written by the worker, read after it finished.
    std::unique_ptr<CAdoConnection> m_connection;
    bool m_opened = false;
    bool m_prepared = false;
    bool m_summed = false;
    QString m_carId;
    JOURNALTOTALS m_totals;

    bool m_taken = false;
    std::future<void> m_done;
};
