#pragma once
// The fuel-use trend: each fill-up's estimate of L/100 km (the refuel page's
// own figure) against its date, a moving average over the last five known
// figures and the car's overall average. A fill-up without an estimate stays
// in the series as a gap. The electricity-use trend is the same for the
// charges' kWh/100 km (the charging page's 电耗估算).

#include "database/car_database.h"
#include "journals/charge_estimates.h"
#include "journals/refuel_estimates.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// How many known figures the moving average spans.
inline constexpr int kTrendAverageWindow = 5;

struct TrendPoint {
    QDate Date;
    double Odometer = 0;
    bool Known = false;       // false: the refuel page shows "--"; a gap in the lines
    double Value = 0;         // the estimate, when known
    double Distance = 0;      // km the figure covers, when known
    double MovingAverage = 0; // of this and up to four known figures before, when known
};

struct TrendSeries {
    QString Name;
    QString Unit; // "升/百公里"
    QColor Color;
    QString EmptyText; // what the chart says when no figure is known
    std::vector<TrendPoint> Points;
    // The figures weighted by the km each covers (everything used over
    // everything driven where figures are known), per 100 km; none without
    // a known figure.
    std::optional<double> OverallAverage;
};

// The fill-ups' series: dates[i] is the date of rows[i].
TrendSeries BuildFuelTrend(const std::vector<QDate>& dates,
                           const std::vector<RefuelRowValues>& rows, const RefuelTank& tank);
// The car's fill-ups as the refuel page shows them; an empty series when the
// journal could not be read.
TrendSeries ReadFuelTrend(CCarDatabase& database, const QString& carId);
// The charges' series from their estimates with the battery's capacity
// (0: unknown), and the car's charges as the charging page shows them.
TrendSeries BuildChargeTrend(const std::vector<QDate>& dates,
                             const std::vector<ChargeRowValues>& rows, double batteryKWh);
TrendSeries ReadChargeTrend(CCarDatabase& database, const QString& carId);

enum class TrendSpan { ThisYear, TwelveMonths, ThreeYears, All };
inline constexpr std::array<TrendSpan, 4> kTrendSpans = {
    TrendSpan::ThisYear, TrendSpan::TwelveMonths, TrendSpan::ThreeYears, TrendSpan::All};
QString TrendSpanText(TrendSpan span);
// The first day the span shows; none for all.
std::optional<QDate> TrendSpanStart(TrendSpan span, const QDate& today);
// The points dated from start on and up to end (without either, unbounded
// that side); the moving average and the overall average stay those of the
// whole series.
TrendSeries CutTrendToSpan(const TrendSeries& series, const std::optional<QDate>& start,
                           const std::optional<QDate>& end = std::nullopt);

// The chart's name: "油耗走势", "电耗走势".
QString TrendTitle(const TrendSeries& series);

// The tip of a point: date, odometer and figure, one a line.
QString TrendTipText(const TrendSeries& series, const TrendPoint& point);
