#pragma once
// Where the trend chart puts things: the plot area, the value and date
// axes with their labels, each series' line broken at its gaps, its moving
// average and its overall average as a level line, and which point lies
// under the pointer. PaintTrendChart draws a layout onto any painter (the
// chart window's picture, a printed or PDF page).

#include "fuel_trend.h"

#include <QColor>
#include <QDate>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

class QPainter;

struct TrendTick {
    double Position = 0; // y of a value tick, x of a date tick
    QString Text;
};

struct TrendSeriesShape {
    std::vector<QPolygonF> Lines;    // the figures, one polyline per run without a gap
    std::vector<QPolygonF> Averages; // the moving average, broken at the same gaps
    std::vector<QPointF> Dots;       // one per known figure
    std::vector<int> DotPoints;      // the point index of each dot
    std::optional<double> LevelY;    // the overall average
};

struct TrendChartLayout {
    QRect Drawing;
    QRect Plot;
    double Low = 0;
    double High = 1;
    QDate First;
    QDate Last;
    std::vector<TrendTick> ValueTicks;
    std::vector<TrendTick> DateTicks;
    std::vector<TrendSeriesShape> Series;
};

// The layout of the series in the drawing rectangle over the dates first to
// last (both taken from the points when invalid).
TrendChartLayout LayoutTrendChart(const std::vector<TrendSeries>& series, const QRect& drawing,
                                  QDate first = {}, QDate last = {});

struct TrendHit {
    int Series = -1;
    int Point = -1;
};
// The known point whose dot is nearest to pos within 6 pixels.
std::optional<TrendHit> TrendHitTest(const TrendChartLayout& layout, const QPointF& pos);

struct TrendLook {
    QColor Background;
    bool ShowGrid = true;
    bool GradientFill = true;
    QString Title;
};

void PaintTrendChart(QPainter& p, const TrendChartLayout& layout,
                     const std::vector<TrendSeries>& series, const TrendLook& look);
