#pragma once
// The data side of the eight cost analyses: their names and titles, the
// split of the whole running cost by journal and the twelve-month series of
// one journal or of all costs together, read from the store for the current
// car.

#include "chart_gcalc.h"
#include "database/car_database.h"
#include "database/journal_records.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <array>
#include <vector>

// Where a month's value comes from.
enum MonthSourceKind {
    kMonthOneColumn = 1,  // one column of one table
    kMonthAllCosts = 2,   // every journal's amount, accessories as price × count
    kMonthAccessories = 3 // accessories alone, price × count
};

struct AnalysisDefinition {
    QString ListText;
    QString Title;
    int Kind = 0; // 0: the cost split from the journal totals, else a MonthSourceKind
    QString Table;
    QString Column;
};

inline constexpr int kAnalysisCount = 8;
const std::array<AnalysisDefinition, kAnalysisCount>& Analyses();

// The chart background of every analysis.
QColor AnalysisBackground();
// The colours of the twelve month values, current month first.
const std::array<QColor, 12>& MonthColors();

// Analysis 0: the running cost split by journal, straight from the totals.
std::vector<ChartBar> CostSplitSeries(const JOURNALTOTALS& totals);

// "2011/12" for a December, "5月" for any other month.
QString MonthLabel(int year, int month);

// The value of one month of the car carId for one source kind; 0 for an
// unknown kind.
double SumMonth(CCarDatabase& database, const QString& carId, int kind, const QString& table,
                const QString& column, int year, int month);
// The same for several distinct months, in the order asked, each journal
// read once.
std::vector<double> SumMonths(CCarDatabase& database, const QString& carId, int kind,
                              const QString& table, const QString& column,
                              const std::vector<YearMonth>& months);

// Twelve month values of the current car, from the month of today back
// through the eleven months before it.
std::vector<ChartBar> BuildMonthlySeries(CCarDatabase& database, int kind, const QString& table,
                                         const QString& column, const QDate& today);
