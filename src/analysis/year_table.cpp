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
    int Kind;
    QString Table;
};

const std::array<CostSource, kYearCostCount>& CostSources() {
    static const std::array<CostSource, kYearCostCount> sources = {{
        {kYearFuel, kMonthOneColumn, JournalTable::Refuel},
        {kYearRepair, kMonthOneColumn, JournalTable::Repair},
        {kYearMaintain, kMonthOneColumn, JournalTable::Maintain},
        {kYearAccident, kMonthOneColumn, JournalTable::Accident},
        {kYearDailyCost, kMonthOneColumn, JournalTable::DailyCost},
        {kYearAccessory, kMonthAccessories, JournalTable::Accessory},
    }};
    return sources;
}

QDate RecordDate(const CLoadedJournal& records, int i) {
    return QDate::fromString(records.Text(i, &JOURNALREC::DateTimee).trimmed(),
                             QStringLiteral("yyyy/MM/dd"));
}

QString Money(const std::optional<double>& value) {
    return value ? FormatMoney(*value) : QStringLiteral("--");
}

} // namespace

std::vector<YearRow> ComputeYearTable(const std::map<int, YearSums>& sums,
                                      const std::vector<OdometerReading>& readings,
                                      const QDate& purchaseDate, double purchaseMiles,
                                      const QDate& today) {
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
    for (const OdometerReading& reading : readings)
        if (reading.Date.isValid() && reading.Odometer > 0)
            highest[reading.Date.year()] = std::max(highest[reading.Date.year()], reading.Odometer);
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
        QDate from(year, 1, 1), to(year, 12, 31);
        if (purchaseDate.isValid() && purchaseDate > from)
            from = purchaseDate;
        if (today < to)
            to = today;
        row.Days = from <= to ? int(from.daysTo(to)) + 1 : 0;
        if (found == sums.end() || found->second.Records == 0) {
            rows.push_back(row);
            continue;
        }
        row.HasRecords = true;
        row.Litres = found->second.Litres;
        row.Costs = found->second.Costs;
        row.Total = std::accumulate(row.Costs.begin(), row.Costs.end(), 0.0);
        if (row.Distance > 0.1) {
            row.CostPerKm = row.Total / row.Distance;
            row.FuelUse = row.Litres * 100 / row.Distance;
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
    for (const QString& table : {JournalTable::Refuel, JournalTable::Repair, JournalTable::Maintain,
                                 JournalTable::Accident, JournalTable::DailyCost,
                                 JournalTable::Accessory, JournalTable::CarLog}) {
        const std::optional<CLoadedJournal> records = database.LoadJournal(table, carId);
        if (!records)
            continue;
        for (int i = 0; i < records->size(); ++i) {
            const QDate date = RecordDate(*records, i);
            if (!date.isValid())
                continue;
            YearSums& year = sums[date.year()];
            ++year.Records;
            if (table == JournalTable::Refuel)
                year.Litres += RefuelLitres(records->Number(i, &JOURNALREC::Amount),
                                            records->Number(i, &JOURNALREC::Price));
            readings.push_back({date, records->Number(i, &JOURNALREC::Miles)});
        }
    }
    // The money of each year: the twelve month sums the monthly analyses
    // read, asked for every year at once.
    std::vector<YearMonth> months;
    for (const auto& [year, yearSums] : sums)
        for (int month = 1; month <= 12; ++month)
            months.push_back({year, month});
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

QStringList YearTableHeaders() {
    return {QStringLiteral("年份"),      QStringLiteral("行驶里程"),   QStringLiteral("加油量"),
            QStringLiteral("加油费用"),  QStringLiteral("维修费用"),   QStringLiteral("保养费用"),
            QStringLiteral("事故费用"),  QStringLiteral("日常杂费"),   QStringLiteral("爱车用品"),
            QStringLiteral("费用合计"),  QStringLiteral("每公里费用"), QStringLiteral("每天费用"),
            QStringLiteral("百公里油耗")};
}

QStringList YearRowTexts(const YearRow& row) {
    QStringList texts{QString::number(row.Year)};
    if (!row.HasRecords) {
        while (texts.size() < YearTableHeaders().size())
            texts << QString();
        return texts;
    }
    texts << FormatWithUnit(row.Distance, 0, QStringLiteral("公里"), UnitPlace::Last)
          << FormatLitres(row.Litres);
    for (const double cost : row.Costs)
        texts << FormatMoney(cost);
    texts << FormatMoney(row.Total) << Money(row.CostPerKm) << Money(row.CostPerDay)
          << (row.FuelUse
                  ? FormatWithUnit(*row.FuelUse, 2, QStringLiteral("升/百公里"), UnitPlace::Last)
                  : QStringLiteral("--"));
    return texts;
}
