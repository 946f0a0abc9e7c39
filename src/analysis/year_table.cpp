/*
 * Builds the year-by-year table. ReadYearTable walks every journal of the car and, for each
 * calendar year, counts its records, litres and kWh, and keeps one odometer reading per dated
 * record. It then asks SumMonths for twelve month sums per year from each cost source and adds
 * them into that year's Costs. ComputeYearTable turns the sums, the readings and the purchase
 * record into one row per year, from the first year to the last, with the distance, the days kept
 * and the per-km, per-day and per-100-km figures. YearTableHeaders and YearRowTexts filter the
 * same static column list by energy type, so headers and texts line up.
 */
#include "year_table.h"

#include "database/loaded_journal.h"
#include "monthly_analysis.h"
#include "text/text_helpers.h"

#include <algorithm>
#include <numeric>

namespace {

// Where each running cost's month sums come from, as the monthly analyses
// read them.
struct CostSource {
    YearCost Cost;
    // Passed through as SumMonths' kind: the accessory journal is summed as kMonthAccessories,
    // every other journal as kMonthOneColumn.
    int Kind;
    QString Table;
};

// One entry per YearCost, in enum order. ReadYearTable adds each entry's month sums into
// Costs[Cost], so every cost slot is filled from exactly one journal table.
const std::array<CostSource, kYearCostCount>& CostSources() {
    static const std::array<CostSource, kYearCostCount> sources = {{
        {kYearFuel, kMonthOneColumn, JournalTable::Refuel},
        {kYearCharge, kMonthOneColumn, JournalTable::Charge},
        {kYearRepair, kMonthOneColumn, JournalTable::Repair},
        {kYearMaintain, kMonthOneColumn, JournalTable::Maintain},
        {kYearAccident, kMonthOneColumn, JournalTable::Accident},
        {kYearDailyCost, kMonthOneColumn, JournalTable::DailyCost},
        {kYearAccessory, kMonthAccessories, JournalTable::Accessory},
    }};
    return sources;
}

// The record's DateTimee text, trimmed and read as yyyy/MM/dd. Text of any other form gives an
// invalid date, and ReadYearTable then skips the record entirely: it adds no count, no litres and
// no reading.
QDate RecordDate(const CLoadedJournal& records, int i) {
    return QDate::fromString(records.Text(i, &JOURNALREC::DateTimee).trimmed(),
                             QStringLiteral("yyyy/MM/dd"));
}

// "--" stands for a figure that was never set, such as the cost per km of a year without distance.
QString Money(const std::optional<double>& value) {
    return value ? FormatMoney(*value) : QStringLiteral("--");
}

} // namespace

std::vector<YearRow> ComputeYearTable(const std::map<int, YearSums>& sums,
                                      const std::vector<OdometerReading>& readings,
                                      const QDate& purchaseDate, double purchaseMiles,
                                      const QDate& today) {
    // The span of years runs from years with at least one record and the purchase year. With
    // neither, the table is empty; otherwise it reaches at least to today's year. Example: records
    // in 2019 and 2021, purchase in 2018 and today in 2023 give rows 2018 to 2023, with 2020 and
    // 2022 empty.
    std::optional<int> first, last;
    const auto include = [&](int year) {
        first = first ? std::min(*first, year) : year;
        last = last ? std::max(*last, year) : year;
    };
    for (const auto& [year, yearSums] : sums)
        if (yearSums.Records > 0)
            include(year);
    if (purchaseDate.isValid())
        include(purchaseDate.year());
    if (!first)
        return {};
    include(today.year());

    // The highest reading up to the end of each year, the purchase reading
    // before the first.
    std::map<int, double> highest;
    // Undated readings and readings of 0 or less are ignored. operator[] starts a year's maximum
    // at 0, so only positive readings ever raise it.
    for (const OdometerReading& reading : readings)
        if (reading.Date.isValid() && reading.Odometer > 0)
            highest[reading.Date.year()] = std::max(highest[reading.Date.year()], reading.Odometer);
    // before starts at the purchase reading (a negative one counts as 0) and only rises, so a year
    // whose highest reading is below an earlier one drives 0. Example: purchase at 1,000, highest
    // 2019 reading 13,000, none in 2020, 20,000 in 2021 give 12,000, 0 and 7,000.
    double before = std::max(purchaseMiles, 0.0);

    std::vector<YearRow> rows;
    for (int year = *first; year <= *last; ++year) {
        YearRow row;
        row.Year = year;
        const auto found = sums.find(year);
        if (const auto reading = highest.find(year); reading != highest.end()) {
            row.Distance = std::max(reading->second - before, 0.0);
            before = std::max(before, reading->second);
        }
        // Days kept runs from the later of 1 January and the purchase date to the earlier of 31
        // December and today, counting both ends. A year wholly after today gets 0. Example:
        // purchase on 2023-03-01 and today 2023-03-10 give 10.
        QDate from(year, 1, 1), to(year, 12, 31);
        if (purchaseDate.isValid() && purchaseDate > from)
            from = purchaseDate;
        if (today < to)
            to = today;
        row.Days = from <= to ? int(from.daysTo(to)) + 1 : 0;
        // A year without records keeps its distance and days, but HasRecords stays false, so
        // YearRowTexts blanks every figure after the year.
        if (found == sums.end() || found->second.Records == 0) {
            rows.push_back(row);
            continue;
        }
        row.HasRecords = true;
        row.Litres = found->second.Litres;
        row.KWh = found->second.KWh;
        row.Costs = found->second.Costs;
        row.Total = std::accumulate(row.Costs.begin(), row.Costs.end(), 0.0);
        // The per-distance figures need more than 0.1 km, so a year with no reading change leaves
        // them unset instead of dividing by almost nothing. Example: a total of 1,200 over 12,000
        // km is 0.1 per km, and 900 litres is 7.5 per 100 km.
        if (row.Distance > 0.1) {
            row.CostPerKm = row.Total / row.Distance;
            row.FuelUse = row.Litres * 100 / row.Distance;
            row.EnergyUse = row.KWh * 100 / row.Distance;
        }
        if (row.Days > 0)
            row.CostPerDay = row.Total / row.Days;
        rows.push_back(row);
    }
    return rows;
}

std::vector<YearRow> ReadYearTable(CCarDatabase& database, const QString& carId,
                                   const QDate& today) {
    std::map<int, YearSums> sums;
    std::vector<OdometerReading> readings;
    // Every journal table counts records and gives readings; only the refuel and charge tables add
    // litres and kWh. A table that does not load is skipped.
    for (const QString& table : JournalTable::All()) {
        const std::optional<CLoadedJournal> records = database.LoadJournal(table, carId);
        if (!records)
            continue;
        for (int i = 0; i < records->size(); ++i) {
            const QDate date = RecordDate(*records, i);
            if (!date.isValid())
                continue;
            // Creating the year's entry here is what gives it records. Only years present in sums
            // get month sums asked for below.
            YearSums& year = sums[date.year()];
            ++year.Records;
            // Litres come from RefuelLitres, worked out from the record's Amount and Price, not
            // from a litres column.
            if (table == JournalTable::Refuel)
                year.Litres += RefuelLitres(records->Number(i, &JOURNALREC::Amount),
                                            records->Number(i, &JOURNALREC::Price));
            if (table == JournalTable::Charge)
                year.KWh += records->Number(i, &JOURNALREC::KWh);
            // The Miles of every dated record becomes a reading, whichever journal it is in.
            // Readings of 0 are dropped later by ComputeYearTable.
            readings.push_back({date, records->Number(i, &JOURNALREC::Miles)});
        }
    }
    // The money of each year: the twelve month sums the monthly analyses
    // read, asked for every year at once.
    std::vector<YearMonth> months;
    // Twelve entries per year, in the map's year order, so values[i] is the sum of months[i]. The
    // loop bound on both sizes stops a result of the wrong length from indexing past either
    // vector.
    for (const auto& [year, yearSums] : sums)
        for (int month = 1; month <= 12; ++month)
            months.push_back({year, month});
    // One SumMonths call per cost source covers every year's months, summing the Amount column.
    for (const CostSource& source : CostSources()) {
        const std::vector<double> values =
            SumMonths(database, carId, source.Kind, source.Table, QStringLiteral("Amount"), months);
        for (size_t i = 0; i < values.size() && i < months.size(); ++i)
            sums[months[i].year].Costs[source.Cost] += values[i];
    }
    const PURCHASEINFO purchase = database.LoadPurchaseInfo(carId).value_or(PURCHASEINFO());
    // A purchase date that is no date leaves the years to the records.
    const QDate purchaseDate =
        QDate::fromString(purchase.BuyDateText.trimmed(), QStringLiteral("yyyy/M/d"));
    return ComputeYearTable(sums, readings, purchaseDate, purchase.BuyMiles, today);
}

namespace {

// A column of the table and whether a car of an energy type has it.
struct YearColumn {
    QString Header;
    // Both headers and row texts test Shown, so a column hidden for an energy type drops out of
    // both together.
    bool (*Shown)(EnergyType);
    QString (*Text)(const YearRow&);
};

bool Always(EnergyType) {
    return true;
}

// Two decimals with the unit after the number; an unset figure shows as "--".
QString PerHundred(const std::optional<double>& use, const QString& unit) {
    return use ? FormatWithUnit(*use, 2, unit, UnitPlace::Last) : QStringLiteral("--");
}

// A separate instantiation for each cost, so every cost column can be a plain function pointer.
// The lambdas below capture nothing for the same reason.
template <YearCost cost> QString CostText(const YearRow& row) {
    return FormatMoney(row.Costs[cost]);
}

// The order of this list is the table's column order; the cost columns follow YearCost.
const std::vector<YearColumn>& YearColumns() {
    static const std::vector<YearColumn> columns = {
        {QStringLiteral("年份"), Always,
         [](const YearRow& row) { return QString::number(row.Year); }},
        {QStringLiteral("行驶里程"), Always,
         [](const YearRow& row) {
             return FormatWithUnit(row.Distance, 0, QStringLiteral("公里"), UnitPlace::Last);
         }},
        {QStringLiteral("加油量"), BurnsFuel,
         [](const YearRow& row) { return FormatLitres(row.Litres); }},
        {QStringLiteral("充电量"), ChargesBattery,
         [](const YearRow& row) { return FormatEnergy(row.KWh); }},
        {QStringLiteral("加油费用"), Always, CostText<kYearFuel>},
        {QStringLiteral("充电费用"), ChargesBattery, CostText<kYearCharge>},
        {QStringLiteral("维修费用"), Always, CostText<kYearRepair>},
        {QStringLiteral("保养费用"), Always, CostText<kYearMaintain>},
        {QStringLiteral("事故费用"), Always, CostText<kYearAccident>},
        {QStringLiteral("日常杂费"), Always, CostText<kYearDailyCost>},
        {QStringLiteral("爱车用品"), Always, CostText<kYearAccessory>},
        {QStringLiteral("费用合计"), Always,
         [](const YearRow& row) { return FormatMoney(row.Total); }},
        {QStringLiteral("每公里费用"), Always,
         [](const YearRow& row) { return Money(row.CostPerKm); }},
        {QStringLiteral("每天费用"), Always,
         [](const YearRow& row) { return Money(row.CostPerDay); }},
        {QStringLiteral("百公里油耗"), BurnsFuel,
         [](const YearRow& row) { return PerHundred(row.FuelUse, QStringLiteral("升/百公里")); }},
        {QStringLiteral("百公里电耗"), ChargesBattery,
         [](const YearRow& row) {
             return PerHundred(row.EnergyUse, QStringLiteral("kWh/百公里"));
         }},
    };
    return columns;
}

} // namespace

QStringList YearTableHeaders(EnergyType energy) {
    QStringList headers;
    for (const YearColumn& column : YearColumns())
        if (column.Shown(energy))
            headers << column.Header;
    return headers;
}

QStringList YearRowTexts(const YearRow& row, EnergyType energy) {
    QStringList texts;
    // texts.isEmpty() holds only for the first shown column. That column is always the year, so an
    // empty year still shows its year and blanks everything after it.
    for (const YearColumn& column : YearColumns())
        if (column.Shown(energy))
            texts << (row.HasRecords || texts.isEmpty() ? column.Text(row) : QString());
    return texts;
}
