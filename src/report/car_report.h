#pragma once
// What a car's report holds, read at once from the store for a span (one
// calendar year or all time): the profile and purchase record, the summary
// page's figures (for a year: that year's row of the year-by-year table),
// the year-by-year table, the twelve-month cost series, the fuel-use trend
// and every journal's records. Everything comes from the same store
// queries and arithmetic as the pages, so the report and the screen agree.
// The report is plain data: it is painted on another thread.

#include "analysis/car_summary.h"
#include "analysis/chart_gcalc.h"
#include "analysis/fuel_trend.h"
#include "analysis/year_table.h"
#include "database/car_database.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct ReportSpan {
    std::optional<int> Year; // none: all time

    // "2023年" or "全部记录".
    QString Text() const;
    bool Contains(const QDate& date) const { return !Year || date.year() == *Year; }
};

// One journal's records as the report lists them.
struct ReportJournal {
    QString Title; // "加油记录" …
    // The columns: ReportJournalHeaders() for the seven journals of every
    // car (each row: date, odometer, amount, content); the charging journal
    // has its page's columns, with its estimates.
    QStringList Headers;
    // Columns as wide as their texts (the charging journal's many), not
    // the seven's fixed widths.
    bool FittedColumns = false;
    std::vector<QStringList> Rows;
};

struct CarReport {
    QString CarName;
    ReportSpan Span;
    QDateTime Made;
    CARPROPERTY Profile;
    PURCHASEINFO Purchase;
    EnergyType Energy = EnergyType::Fuel;
    // The summary report's rows after its header (label, value), the
    // summary page's texts.
    std::vector<QStringList> Summary;
    std::vector<YearRow> Years;
    QString MonthlyTitle;
    std::vector<ChartBar> Monthly;
    // The fuel-use trend for a car that burns fuel, then the
    // electricity-use trend for one that charges.
    std::vector<TrendSeries> Trends;
    QDate TrendFirst;
    QDate TrendLast;
    std::vector<ReportJournal> Journals;
};

// The report of car carId for span, made at now. Nothing when the car's
// records could not be read.
std::optional<CarReport> CollectCarReport(CCarDatabase& database, const QString& carId,
                                          const QString& carName, const ReportSpan& span,
                                          const QDateTime& now);

// The column headers of a journal's table in the report.
QStringList ReportJournalHeaders();
