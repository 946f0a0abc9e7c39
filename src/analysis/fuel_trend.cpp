#include "fuel_trend.h"

#include "database/loaded_journal.h"
#include "text/text_helpers.h"

#include <deque>
#include <numeric>

TrendSeries BuildFuelTrend(const std::vector<QDate>& dates,
                           const std::vector<RefuelRowValues>& rows, const RefuelTank& tank) {
    TrendSeries series{
        QStringLiteral("油耗"), QStringLiteral("升/百公里"), QColor(0, 110, 200), {}, std::nullopt};
    const int count = static_cast<int>(std::min(dates.size(), rows.size()));
    const RefuelEstimates estimates = ComputeRefuelEstimates(rows, tank, 0, count, false);
    std::deque<double> window;
    double burnt = 0, driven = 0;
    series.Points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        TrendPoint point;
        point.Date = dates[i];
        point.Odometer = rows[i].odometer;
        const RefuelFigure& figure = estimates.fuelUse[i];
        if (figure.known) {
            point.Known = true;
            point.Value = figure.value;
            point.Distance = rows[i].odometer - rows[i - 1].odometer;
            window.push_back(figure.value);
            if (window.size() > kTrendAverageWindow)
                window.pop_front();
            point.MovingAverage =
                std::accumulate(window.begin(), window.end(), 0.0) / double(window.size());
            burnt += figure.value * point.Distance / 100;
            driven += point.Distance;
        }
        series.Points.push_back(point);
    }
    if (driven > 0)
        series.OverallAverage = burnt * 100 / driven;
    return series;
}

TrendSeries ReadFuelTrend(CCarDatabase& database, const QString& carId) {
    const std::optional<CLoadedJournal> records = database.LoadJournal(JournalTable::Refuel, carId);
    if (!records)
        return BuildFuelTrend({}, {}, {});
    std::vector<QDate> dates;
    dates.reserve(static_cast<size_t>(records->size()));
    for (int i = 0; i < records->size(); ++i)
        dates.push_back(QDate::fromString(records->Text(i, &JOURNALREC::DateTimee).trimmed(),
                                          QStringLiteral("yyyy/MM/dd")));
    const RefuelTank tank = RefuelTankOf(database.LoadCarProperty(carId).value_or(CARPROPERTY()));
    return BuildFuelTrend(dates, RefuelRowsOf(*records), tank);
}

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

QString TrendTipText(const TrendSeries& series, const TrendPoint& point) {
    const QString figure = point.Known
                               ? FormatWithUnit(point.Value, 2, series.Unit, UnitPlace::Last)
                               : QStringLiteral("--");
    return point.Date.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('\n') +
           FormatOdometer(point.Odometer) + QLatin1Char('\n') + figure + QLatin1Char('\n');
}
