#pragma once
// The fuel-use trend: each fill-up's estimate of L/100 km (the refuel page's
// own figure) against its date, a moving average over the last five known
// figures and the car's overall average. A fill-up without an estimate stays
// in the series as a gap. A series has a name and a unit, so energy use of
// other records can join the chart as a series of its own.

#include "database/car_database.h"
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
    double Distance = 0;      // km since the fill-up before, when known
    double MovingAverage = 0; // of this and up to four known figures before, when known
};

struct TrendSeries {
    QString Name;
    QString Unit; // "升/百公里"
    QColor Color;
    std::vector<TrendPoint> Points;
    // Everything burnt over everything driven between known figures, per
    // 100 km; none without a known figure.
    std::optional<double> OverallAverage;
};

// The fill-ups' series: dates[i] is the date of rows[i].
TrendSeries BuildFuelTrend(const std::vector<QDate>& dates,
                           const std::vector<RefuelRowValues>& rows, const RefuelTank& tank);
// The car's fill-ups as the refuel page shows them; an empty series when the
// journal could not be read.
TrendSeries ReadFuelTrend(CCarDatabase& database, const QString& carId);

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

// The tip of a point: date, odometer and figure, one a line.
QString TrendTipText(const TrendSeries& series, const TrendPoint& point);
