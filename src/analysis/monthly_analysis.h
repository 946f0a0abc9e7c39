#pragma once
// The data side of the cost analyses: their names and titles, the split of
// the whole running cost by journal and the twelve-month series of one
// journal or of all costs together, read from the store for the current
// car. A car that charges has a ninth, its charging money by month.

#include "chart_gcalc.h"
#include "database/car_database.h"
#include "database/car_energy.h"
#include "database/journal_records.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <array>
#include <vector>

// Where a month's value comes from.
enum MonthSourceKind {
    kMonthOneColumn = 1,  // one column of one table
    kMonthAllCosts = 2,   // every journal's amount (charging too), accessories as price × count
    kMonthAccessories = 3 // accessories alone, price × count
};

struct AnalysisDefinition {
    QString ListText;
    QString Title;
    int Kind = 0; // 0: the cost split from the journal totals, else a MonthSourceKind
    QString Table;
    QString Column;
};

// The eight of every car, then the charging money by month: a fuel car's
// analyses keep the numbers they always had.
inline constexpr int kAnalysisCount = 9;
inline constexpr int kChargeAnalysis = 8;
const std::array<AnalysisDefinition, kAnalysisCount>& Analyses();

// The analyses a car of an energy type is offered, in the order of the
// page's list: the charging money follows the fuel money.
std::vector<int> AnalysesFor(EnergyType energy);

// The chart background of every analysis.
QColor AnalysisBackground();
// The colours of the twelve month values, current month first.
const std::array<QColor, 12>& MonthColors();

// Analysis 0: the running cost split by journal, straight from the totals.
// A car that charges has its charging money after the fuel money; an
// electric car has fuel money only where some was recorded.
std::vector<ChartBar> CostSplitSeries(const JOURNALTOTALS& totals,
                                      EnergyType energy = EnergyType::Fuel);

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
