#pragma once
// Month sums of the journals remembered on the connection, so the charts do
// not read a year of records each time they are drawn. Each sum is the one
// the live query gave; it is kept in a TEMP table of the connection until a
// write could change it: TEMP triggers on the journals forget the months a
// row of this connection enters or leaves, and a commit of any other
// connection to the file (its data version) or a change of its tables or
// indexes forgets them all. Nothing is written to the file, and a closed
// connection takes everything with it.

#include "ado_connection.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// A calendar month, as the month sums take it.
struct YearMonth {
    int year = 0;
    int month = 0;
};

// The texts a month's dates are compared with: day 01 and day 31 of it.
QString MonthFirstDate(const YearMonth& month);
QString MonthLastDate(const YearMonth& month);

class CMonthTotals {
public:
    // The live sums of the given months, in their order; read tells whether
    // the journal could be read.
    using LiveSums = std::function<std::vector<double>(const std::vector<YearMonth>&, bool& read)>;

    explicit CMonthTotals(CAdoConnection& connection);

    // The sums of months of one summed value ("what", e.g. a column name) of
    // a journal for a car: those remembered, the others from live (asked
    // once for the months missing) and remembered from then on. Tables
    // other than the journals are always read live.
    std::vector<double> Sums(const QString& journal, const QString& what, const QString& carId,
                             const std::vector<YearMonth>& months, const LiveSums& live);

private:
    // What tells a change the triggers do not see: a commit of another
    // connection (data) and a change of tables or indexes (schema).
    struct FileVersion {
        qint64 data = 0;
        qint64 schema = 0;
    };
    std::optional<FileVersion> CurrentVersion();
    // True when the remembered sums hold for the file as it is now, after
    // (re)making the table and triggers or forgetting stale sums.
    bool Ready();
    bool Install(const FileVersion& version);

    CAdoConnection& m_connection;
};
