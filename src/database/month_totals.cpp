#include "month_totals.h"

#include "car_schema.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace {

QString DateText(const YearMonth& month, int day) {
    return QStringLiteral("%1/%2/%3")
        .arg(month.year, 4, 10, QLatin1Char('0'))
        .arg(month.month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

std::vector<const CMyTable*> Journals() {
    std::vector<const CMyTable*> journals;
    for (const CMyTable& table : CarSchemaTables())
        if (FindJournalTable(table.Name))
            journals.push_back(&table);
    return journals;
}

// What a row inserted, deleted or changed by this connection does to the
// remembered months: the months its car and date lay in before and after
// the write are forgotten. The test is the live query's own, on the
// months' bounds, so every row the query would count is caught.
const char* const kTriggerKinds[][2] = {
    {"Insert", "AFTER INSERT"}, {"Delete", "AFTER DELETE"}, {"Update", "AFTER UPDATE"}};

QString TriggerName(const CMyTable& journal, const char* kind) {
    return QStringLiteral("MonthTotals_%1_%2").arg(journal.Name, QString::fromLatin1(kind));
}

QString Forget(const char* row) {
    return QStringLiteral("(CarID = %1.CarID AND %1.DateTimee BETWEEN FirstDate AND LastDate)")
        .arg(QString::fromLatin1(row));
}

QString TriggerStatement(const CMyTable& journal, const char* const kind[2]) {
    const QString name = QString::fromLatin1(kind[0]);
    QString rows;
    if (name == QLatin1String("Insert"))
        rows = Forget("NEW");
    else if (name == QLatin1String("Delete"))
        rows = Forget("OLD");
    else
        rows = Forget("OLD") + QStringLiteral(" OR ") + Forget("NEW");
    return QStringLiteral("CREATE TEMP TRIGGER \"%1\" %2 ON main.\"%3\" BEGIN DELETE FROM "
                          "MonthTotals WHERE Journal = '%3' AND (%4); END")
        .arg(TriggerName(journal, kind[0]), QString::fromLatin1(kind[1]), journal.Name, rows);
}

} // namespace

QString MonthFirstDate(const YearMonth& month) {
    return DateText(month, 1);
}

QString MonthLastDate(const YearMonth& month) {
    return DateText(month, 31);
}

CMonthTotals::CMonthTotals(CAdoConnection& connection) : m_connection(connection) {}

std::vector<double> CMonthTotals::Sums(const QString& journal, const QString& what,
                                       const QString& carId, const std::vector<YearMonth>& months,
                                       const LiveSums& live) {
    if (months.empty())
        return {};
    bool read = false;
    // Only the journals' writes are followed; other tables have no months.
    if (!FindJournalTable(journal))
        return live(months, read);
    // One read lock over the check and the reads, so no other connection
    // commits between them.
    CAdoTransaction transaction(m_connection);
    if (!transaction.IsActive() || !Ready())
        return live(months, read);

    QHash<QString, double> known;
    if (auto rs = m_connection.QueryQuietly(
            QStringLiteral("SELECT FirstDate, Total FROM MonthTotals WHERE Journal = ? AND "
                           "CarID = ? AND What = ?"),
            {journal, carId, what})) {
        for (; !rs->IsEOF(); rs->MoveNext()) {
            QString first;
            double total = 0;
            if (rs->GetValueString(0, first) && rs->GetValueDouble(1, total))
                known.insert(first, total);
        }
    }

    // A month asked twice is read once.
    std::vector<YearMonth> missing;
    QSet<QString> asked;
    for (const YearMonth& month : months) {
        const QString first = MonthFirstDate(month);
        if (!known.contains(first) && !asked.contains(first)) {
            asked.insert(first);
            missing.push_back(month);
        }
    }
    if (!missing.empty()) {
        const std::vector<double> sums = live(missing, read);
        for (size_t i = 0; i < missing.size() && i < sums.size(); ++i) {
            const QString first = MonthFirstDate(missing[i]);
            known.insert(first, sums[i]);
            // A sum that could not be read is asked again next time; the
            // engine keeps no NaN, so such a sum is not remembered either.
            if (read && !std::isnan(sums[i]))
                m_connection.ExecuteQuietly(
                    QStringLiteral("INSERT OR REPLACE INTO MonthTotals (Journal, CarID, What, "
                                   "FirstDate, LastDate, Total) VALUES (?, ?, ?, ?, ?, ?)"),
                    {journal, carId, what, first, MonthLastDate(missing[i]), sums[i]});
        }
    }

    std::vector<double> sums;
    sums.reserve(months.size());
    for (const YearMonth& month : months)
        sums.push_back(known.value(MonthFirstDate(month)));
    transaction.Commit();
    return sums;
}

std::optional<CMonthTotals::FileVersion> CMonthTotals::CurrentVersion() {
    FileVersion current;
    for (auto [pragma, value] : {std::pair{"PRAGMA main.data_version", &current.data},
                                 std::pair{"PRAGMA main.schema_version", &current.schema}}) {
        auto rs = m_connection.QueryQuietly(QString::fromLatin1(pragma));
        double number = 0;
        if (!rs || rs->IsEOF() || !rs->GetValueDouble(0, number))
            return std::nullopt;
        *value = static_cast<qint64>(number);
    }
    return current;
}

bool CMonthTotals::Ready() {
    const std::optional<FileVersion> current = CurrentVersion();
    if (!current)
        return false;

    // The table and every trigger, made on this connection and not undone
    // by a rollback, and the version of the file the sums were taken at.
    auto state = m_connection.QueryQuietly(
        QStringLiteral("SELECT DataVersion, SchemaVersion, (SELECT count(*) FROM "
                       "sqlite_temp_master WHERE type = 'trigger' AND name GLOB 'MonthTotals_*') "
                       "FROM MonthTotalsState"));
    double data = -1, schema = -1;
    int triggers = 0;
    const bool complete = state && !state->IsEOF() && state->GetValueDouble(0, data) &&
                          state->GetValueDouble(1, schema) && state->GetValueLong(2, triggers) &&
                          triggers == static_cast<int>(Journals().size() * 3);
    if (state)
        state->Close();
    if (!complete)
        return Install(*current);
    if (static_cast<qint64>(data) == current->data &&
        static_cast<qint64>(schema) == current->schema)
        return true;
    // Another connection committed, or an index or table changed, which
    // may change the order rows are added in: any month may differ now.
    return m_connection.ExecuteQuietly(QStringLiteral("DELETE FROM MonthTotals")) &&
           m_connection.ExecuteQuietly(
               QStringLiteral("UPDATE MonthTotalsState SET DataVersion = ?, SchemaVersion = ?"),
               {current->data, current->schema});
}

bool CMonthTotals::Install(const FileVersion& version) {
    // Triggers go first and come last: a trigger without its table would
    // make every write to the journal fail.
    QStringList statements;
    for (const CMyTable* journal : Journals())
        for (const auto& kind : kTriggerKinds)
            statements << QStringLiteral("DROP TRIGGER IF EXISTS temp.\"%1\"")
                              .arg(TriggerName(*journal, kind[0]));
    statements << QStringLiteral("DROP TABLE IF EXISTS temp.MonthTotals")
               << QStringLiteral("DROP TABLE IF EXISTS temp.MonthTotalsState")
               << QStringLiteral("CREATE TEMP TABLE MonthTotals (Journal TEXT, CarID TEXT, What "
                                 "TEXT, FirstDate TEXT, LastDate TEXT, Total REAL, PRIMARY KEY "
                                 "(Journal, CarID, What, FirstDate)) WITHOUT ROWID")
               << QStringLiteral(
                      "CREATE TEMP TABLE MonthTotalsState (DataVersion INTEGER, SchemaVersion "
                      "INTEGER)");
    for (const CMyTable* journal : Journals())
        for (const auto& kind : kTriggerKinds)
            statements << TriggerStatement(*journal, kind);
    for (const QString& sql : statements)
        if (!m_connection.ExecuteQuietly(sql))
            return false;
    // Making the temporary objects leaves the file's own versions as they were.
    return m_connection.ExecuteQuietly(
        QStringLiteral("INSERT INTO MonthTotalsState (DataVersion, SchemaVersion) VALUES (?, ?)"),
        {version.data, version.schema});
}
