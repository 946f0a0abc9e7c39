/*
 * Builds the fill-up and charge consumption series that the trend chart plots, then cuts a series
 * to a date span and formats its chart texts. ReadFuelTrend and ReadChargeTrend load a car's
 * journal and properties, turn the records into dates and row values, and pass them to
 * BuildFuelTrend or BuildChargeTrend. Both of those end in the shared BuildTrend, which adds a
 * moving average and a distance-weighted overall average. TrendSpanStart gives the start date that
 * CutTrendToSpan takes, and CutTrendToSpan only drops points, so both averages stay those of the
 * whole series.
 */
#include "fuel_trend.h"

#include "database/loaded_journal.h"
#include "text/text_helpers.h"

#include <algorithm>
#include <deque>
#include <numeric>

namespace {

// The points of a series: figures[i] of the record rows[i] at dates[i],
// covering distances[i] km, for the records all four have.
template <class Row>
TrendSeries BuildTrend(TrendSeries series, const std::vector<QDate>& dates,
                       const std::vector<Row>& rows, const std::vector<RefuelFigure>& figures,
                       const std::vector<double>& distances) {
    // The shortest of the four vectors sets the length, so a size mismatch drops the trailing
    // records instead of reading past an end.
    const size_t count = std::min({dates.size(), rows.size(), figures.size(), distances.size()});
    // Holds up to kTrendAverageWindow of the latest known figures. Unknown points neither enter it
    // nor clear it, so the average runs straight across gaps.
    std::deque<double> window;
    // used sums the amount consumed (figure × km / 100) over known points, and driven sums their
    // km.
    double used = 0, driven = 0;
    series.Points.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        TrendPoint point;
        point.Date = dates[i];
        point.Odometer = rows[i].odometer;
        // An unknown point is still pushed, with Value, Distance and MovingAverage left at 0, so
        // the chart can break its line there.
        if (figures[i].known) {
            point.Known = true;
            point.Value = figures[i].value;
            point.Distance = distances[i];
            window.push_back(figures[i].value);
            // Example: after the figures 8, 9, 10, 11, 12 and 13, the window holds 9 to 13 and the
            // average is 11.
            if (window.size() > kTrendAverageWindow)
                window.pop_front();
            point.MovingAverage =
                std::accumulate(window.begin(), window.end(), 0.0) / double(window.size());
            // The figure per 100 km, times the km and divided by 100, gives the amount used. For
            // example, 7.5 over 400 km adds 30.
            used += figures[i].value * point.Distance / 100;
            driven += point.Distance;
        }
        series.Points.push_back(point);
    }
    // Example: 30 over 400 km plus 16 over 200 km gives 46 × 100 / 600 ≈ 7.67. Without any known
    // km, OverallAverage keeps the value it was passed, which both builders set to nullopt.
    if (driven > 0)
        series.OverallAverage = used * 100 / driven;
    return series;
}

// Each record's date text is trimmed and parsed as yyyy/MM/dd. Text that does not parse gives an
// invalid QDate, which the layout skips and CutTrendToSpan drops when a bound is set.
std::vector<QDate> JournalDates(const CLoadedJournal& records) {
    std::vector<QDate> dates;
    dates.reserve(static_cast<size_t>(records.size()));
    for (int i = 0; i < records.size(); ++i)
        dates.push_back(QDate::fromString(records.Text(i, &JOURNALREC::DateTimee).trimmed(),
                                          QStringLiteral("yyyy/MM/dd")));
    return dates;
}

} // namespace

TrendSeries BuildFuelTrend(const std::vector<QDate>& dates,
                           const std::vector<RefuelRowValues>& rows, const RefuelTank& tank) {
    // The estimates cover only the records that also have a date.
    const int count = static_cast<int>(std::min(dates.size(), rows.size()));
    const RefuelEstimates estimates = ComputeRefuelEstimates(rows, tank, 0, count, false);
    // A fill-up's figure covers the distance since the fill-up before.
    std::vector<double> distances(estimates.fuelUse.size(), 0);
    // distances[0] stays 0 because the first fill-up has no earlier odometer to subtract. Example:
    // odometers 1000 then 1450 give 450 for the second.
    for (size_t i = 1; i < distances.size(); ++i)
        distances[i] = rows[i].odometer - rows[i - 1].odometer;
    // The fields in order are name, unit, colour, the text shown when no figure is known, no
    // points, and no overall average yet.
    return BuildTrend({QStringLiteral("油耗"),
                       QStringLiteral("升/百公里"),
                       QColor(0, 110, 200),
                       QStringLiteral("没有可估算油耗的加油记录"),
                       {},
                       std::nullopt},
                      dates, rows, estimates.fuelUse, distances);
}

TrendSeries BuildChargeTrend(const std::vector<QDate>& dates,
                             const std::vector<ChargeRowValues>& rows, double batteryKWh) {
    // Unlike fill-ups, charges come with their own per-record distances, estimates.useDistance.
    const ChargeEstimates estimates = ComputeChargeEstimates(rows, batteryKWh);
    // Orange, as the charging money in the cost split.
    return BuildTrend({QStringLiteral("电耗"),
                       QStringLiteral("kWh/百公里"),
                       QColor(230, 130, 0),
                       QStringLiteral("没有可估算电耗的充电记录"),
                       {},
                       std::nullopt},
                      dates, rows, estimates.energyUse, estimates.useDistance);
}

TrendSeries ReadFuelTrend(CCarDatabase& database, const QString& carId) {
    const std::optional<CLoadedJournal> records = database.LoadJournal(JournalTable::Refuel, carId);
    // On a failed read the series keeps its name, unit and colour but has no points, so the chart
    // shows its empty text.
    if (!records)
        return BuildFuelTrend({}, {}, {});
    // A car without a property record uses a default-constructed CARPROPERTY.
    const RefuelTank tank = RefuelTankOf(database.LoadCarProperty(carId).value_or(CARPROPERTY()));
    return BuildFuelTrend(JournalDates(*records), RefuelRowsOf(*records), tank);
}

TrendSeries ReadChargeTrend(CCarDatabase& database, const QString& carId) {
    const std::optional<CLoadedJournal> records = database.LoadJournal(JournalTable::Charge, carId);
    if (!records)
        return BuildChargeTrend({}, {}, 0);
    return BuildChargeTrend(JournalDates(*records), ChargeRowsOf(*records),
                            database.LoadCarProperty(carId).value_or(CARPROPERTY()).BatteryKWh);
}

// TrendSpan::All, and any value outside the listed cases, falls through to the all-span text.
QString TrendSpanText(TrendSpan span) {
    switch (span) {
    case TrendSpan::ThisYear:
        return QStringLiteral("今年");
    case TrendSpan::TwelveMonths:
        return QStringLiteral("近12个月");
    case TrendSpan::ThreeYears:
        return QStringLiteral("近3年");
    case TrendSpan::All:
        break;
    }
    return QStringLiteral("全部");
}

// The start days are inclusive. For the 15th of a month, twelve months gives the 16th of that
// month a year before, so the span is exactly twelve months ending today.
std::optional<QDate> TrendSpanStart(TrendSpan span, const QDate& today) {
    switch (span) {
    case TrendSpan::ThisYear:
        return QDate(today.year(), 1, 1);
    case TrendSpan::TwelveMonths:
        return today.addMonths(-12).addDays(1);
    case TrendSpan::ThreeYears:
        return today.addYears(-3).addDays(1);
    case TrendSpan::All:
        break;
    }
    return std::nullopt;
}

// Both bounds are inclusive. With neither bound, every point is kept, including undated ones. With
// either bound, points with invalid dates are removed too.
TrendSeries CutTrendToSpan(const TrendSeries& series, const std::optional<QDate>& start,
                           const std::optional<QDate>& end) {
    TrendSeries cut = series;
    if (start || end)
        std::erase_if(cut.Points, [&](const TrendPoint& point) {
            return !point.Date.isValid() || (start && point.Date < *start) ||
                   (end && point.Date > *end);
        });
    return cut;
}

QString TrendTitle(const TrendSeries& series) {
    return series.Name + QStringLiteral("走势");
}

// An unknown figure prints "--". Otherwise the value has two decimals and the series unit after
// it. Each of the three lines ends in a newline.
QString TrendTipText(const TrendSeries& series, const TrendPoint& point) {
    const QString figure = point.Known
                               ? FormatWithUnit(point.Value, 2, series.Unit, UnitPlace::Last)
                               : QStringLiteral("--");
    return point.Date.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('\n') +
           FormatOdometer(point.Odometer) + QLatin1Char('\n') + figure + QLatin1Char('\n');
}
