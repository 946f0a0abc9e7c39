/*
 * Gathers a car's report from the store for a span: profile and purchase, summary rows, year
 * table, twelve-month cost bars, energy-use trends and journal listings. CollectCarReport drives
 * it and gives nothing if the profile, the purchase record or any journal cannot be read. The span
 * drops journal rows from other years and cuts trends to that calendar year. The seven ordinary
 * journals share four columns built by RecordAmount and RecordContent. The charging journal goes
 * right after the refuel journal, with its page's own columns and estimates.
 */
#include "car_report.h"

#include "analysis/monthly_analysis.h"
#include "database/loaded_journal.h"
#include "journals/charge_estimates.h"
#include "journals/journal_layout.h"
#include "text/text_helpers.h"

#include <array>

namespace {

struct JournalSource {
    QString Table;
    QString Title;
};

// This order is the order of report.Journals, and the charging journal is placed after the Refuel
// entry.
const std::array<JournalSource, 7>& JournalSources() {
    static const std::array<JournalSource, 7> sources = {{
        {JournalTable::Refuel, QStringLiteral("加油记录")},
        {JournalTable::Repair, QStringLiteral("维修记录")},
        {JournalTable::Maintain, QStringLiteral("保养记录")},
        {JournalTable::Accident, QStringLiteral("事故记录")},
        {JournalTable::DailyCost, QStringLiteral("日常杂费")},
        {JournalTable::Accessory, QStringLiteral("爱车用品")},
        {JournalTable::CarLog, QStringLiteral("爱车日志")},
    }};
    return sources;
}

// The money of a record as its journal counts it: price × count for an
// accessory, none for a log entry.
QString RecordAmount(const QString& table, const JOURNALREC& record) {
    // A log entry shows no amount. An accessory's amount is price times count, so 25 × 4 gives
    // 100. Every other journal uses the stored amount.
    if (table == JournalTable::CarLog)
        return QString();
    if (table == JournalTable::Accessory)
        return FormatMoney(record.Price * record.Countt);
    return FormatMoney(record.Amount);
}

QString RecordContent(const QString& table, const JOURNALREC& record) {
    // Litres come first for a refuel, only when HasRefuelLitres accepts its amount and price. An
    // accessory then gets "name × count". After that come content, provider and mark, each trimmed
    // and skipped when blank.
    QStringList parts;
    if (table == JournalTable::Refuel && HasRefuelLitres(record.Amount, record.Price))
        parts << FormatLitres(RefuelLitres(record.Amount, record.Price));
    if (table == JournalTable::Accessory)
        parts << record.Name + QStringLiteral(" × ") + FormatNumber(record.Countt, 0);
    for (const QString& text : {record.Content, record.Provider, record.Mark})
        if (!text.trimmed().isEmpty())
            parts << text.trimmed();
    return parts.join(QStringLiteral("；"));
}

// The summary page's rows for all time; for a year, the same figures from
// that year's row of the year table.
std::vector<QStringList> SummaryRows(const CarSummary& summary, const std::vector<YearRow>& years,
                                     const ReportSpan& span) {
    std::vector<QStringList> rows;
    // The summary report's row 0 is its header and is skipped.
    if (!span.Year) {
        const std::vector<SummaryRow> report = SummaryReport(summary);
        for (size_t row = 1; row < report.size(); ++row)
            rows.push_back({report[row].Label, report[row].Value});
        return rows;
    }
    // A year missing from the table leaves a default YearRow with only its year set, and its texts
    // are built from that.
    YearRow year;
    year.Year = *span.Year;
    // If a year appears twice, the last match wins.
    for (const YearRow& row : years)
        if (row.Year == *span.Year)
            year = row;
    const QStringList headers = YearTableHeaders(summary.Energy);
    const QStringList texts = YearRowTexts(year, summary.Energy);
    rows.push_back({QStringLiteral("统计天数"),
                    FormatWithUnit(year.Days, 0, QStringLiteral("天"), UnitPlace::Last)});
    // Column 0 of the year headers is skipped. texts.value gives an empty string wherever texts is
    // shorter than headers.
    for (int column = 1; column < headers.size(); ++column)
        rows.push_back({headers[column], texts.value(column)});
    return rows;
}

// The charging journal as its page shows it: the page's columns, the
// estimates worked out over all its records, the rows of the span.
ReportJournal ChargeJournal(const CLoadedJournal& records, double batteryKWh,
                            const ReportSpan& span) {
    const JournalLayout& layout = ChargeLayout();
    ReportJournal journal{QStringLiteral("充电记录"), {}, true, {}};
    // The row label before the first column, the record number after the last.
    const int first = 1;
    const int last = layout.RecIdColumn() - 1;
    for (int column = first; column <= last; ++column)
        journal.Headers << layout.columns[column].header;
    // Estimates are worked out over every record before the span filter and indexed by record
    // position i, so a row in a year can use records from outside it.
    const ChargeEstimates estimates = ComputeChargeEstimates(ChargeRowsOf(records), batteryKWh);
    for (int i = 0; i < records.size(); ++i) {
        const JOURNALREC record = records.Record(i);
        // A date that is not in yyyy/MM/dd form gives an invalid QDate, whose year matches no span
        // year. Such a row is dropped for a year but kept for all time.
        const QDate date =
            QDate::fromString(record.DateTimee.trimmed(), QStringLiteral("yyyy/MM/dd"));
        if (span.Year && !span.Contains(date))
            continue;
        QStringList cells;
        for (int column = first; column <= last; ++column) {
            const JournalColumn& c = layout.columns[column];
            // Energy use and cost come from the estimates. Other columns read their member through
            // a pointer, numbers via LoadedCellText and texts trimmed. A column with neither gets
            // an empty cell, so every row stays aligned with the headers.
            if (column == ChargeColumn::EnergyUse)
                cells << ChargeEnergyUseText(estimates.energyUse[static_cast<size_t>(i)]);
            else if (column == ChargeColumn::Cost)
                cells << RefuelCostText(estimates.cost[static_cast<size_t>(i)]);
            else if (c.access.number)
                cells << LoadedCellText(c.kind, record.*c.access.number);
            else if (c.access.text)
                cells << (record.*c.access.text).trimmed();
            else
                cells << QString();
        }
        journal.Rows.push_back(cells);
    }
    return journal;
}

} // namespace

// For example, Year 2023 gives "2023年".
QString ReportSpan::Text() const {
    return Year ? QStringLiteral("%1年").arg(*Year) : QStringLiteral("全部记录");
}

QStringList ReportJournalHeaders() {
    return {QStringLiteral("日期"), QStringLiteral("里程表"), QStringLiteral("金额"),
            QStringLiteral("内容")};
}

std::optional<CarReport> CollectCarReport(CCarDatabase& database, const QString& carId,
                                          const QString& carName, const ReportSpan& span,
                                          const QDateTime& now) {
    const std::optional<CARPROPERTY> profile = database.LoadCarProperty(carId);
    const std::optional<PURCHASEINFO> purchase = database.LoadPurchaseInfo(carId);
    // If either the profile or the purchase record is missing, there is no report at all.
    if (!profile || !purchase)
        return std::nullopt;
    CarReport report;
    report.CarName = carName;
    report.Span = span;
    report.Made = now;
    report.Profile = *profile;
    report.Purchase = *purchase;
    const QDate today = now.date();

    report.Energy = EnergyTypeOf(profile->EnergyType);
    report.Years = ReadYearTable(database, carId, today);
    const CarSummary summary = ComputeCarSummary(
        *profile, *purchase, database.ComputeJournalTotals(carId), now.toSecsSinceEpoch(),
        ReadEnergyOdometers(database, carId, report.Energy));
    report.Summary = SummaryRows(summary, report.Years, span);

    // The twelve months up to the span's end: today, or December of the year.
    const QDate monthsEnd =
        span.Year && *span.Year < today.year() ? QDate(*span.Year, 12, 31) : today;
    report.MonthlyTitle = Analyses()[1].Title;
    report.Monthly = BuildMonthlySeries(database, kMonthAllCosts, {}, {}, monthsEnd);

    // For a year, first and last are its 1 January and 31 December. For all time both are empty,
    // so the trends are not cut and TrendFirst and TrendLast stay invalid.
    const std::optional<QDate> first =
        span.Year ? std::optional<QDate>(QDate(*span.Year, 1, 1)) : std::nullopt;
    const std::optional<QDate> last =
        span.Year ? std::optional<QDate>(QDate(*span.Year, 12, 31)) : std::nullopt;
    // A car that both burns fuel and charges gets both trends, fuel first.
    if (BurnsFuel(report.Energy))
        report.Trends.push_back(CutTrendToSpan(ReadFuelTrend(database, carId), first, last));
    if (ChargesBattery(report.Energy))
        report.Trends.push_back(CutTrendToSpan(ReadChargeTrend(database, carId), first, last));
    report.TrendFirst = first.value_or(QDate());
    report.TrendLast = last.value_or(QDate());

    for (const JournalSource& source : JournalSources()) {
        const std::optional<CLoadedJournal> records = database.LoadJournal(source.Table, carId);
        // Any journal that fails to load throws away the whole report.
        if (!records)
            return std::nullopt;
        // An electric car lists fill-ups only where some were recorded.
        if (source.Table != JournalTable::Refuel || BurnsFuel(report.Energy) || !records->empty()) {
            ReportJournal journal{source.Title, ReportJournalHeaders(), false, {}};
            for (int i = 0; i < records->size(); ++i) {
                const JOURNALREC record = records->Record(i);
                const QDate date =
                    QDate::fromString(record.DateTimee.trimmed(), QStringLiteral("yyyy/MM/dd"));
                if (span.Year && !span.Contains(date))
                    continue;
                journal.Rows.push_back({record.DateTimee.trimmed(), FormatOdometer(record.Miles),
                                        RecordAmount(source.Table, record),
                                        RecordContent(source.Table, record)});
            }
            report.Journals.push_back(std::move(journal));
        }
        // The charges follow the fill-ups, as their page follows the refuel page.
        if (source.Table != JournalTable::Refuel || !ChargesBattery(report.Energy))
            continue;
        const std::optional<CLoadedJournal> charges =
            database.LoadJournal(JournalTable::Charge, carId);
        // A failed read of the charging journal also throws away the report.
        if (!charges)
            return std::nullopt;
        report.Journals.push_back(ChargeJournal(*charges, profile->BatteryKWh, span));
    }
    return report;
}
