/*
 * Turns trend series into screen geometry and paints it. LayoutTrendChart fixes the plot
 * rectangle, rounds the value range to a nice step, spreads the dates over the width and builds
 * the ticks. It also builds one shape per series, with polylines broken at gaps. TrendHitTest
 * finds the dot nearest the pointer, and PaintTrendChart draws the layout using each series'
 * colour and texts. Shapes are parallel to the input series by index, and DotPoints maps each dot
 * back to its point index.
 */
#include "trend_chart_layout.h"

#include "chart_gcalc.h"
#include "chart_painter.h"
#include "text/text_helpers.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kLeftBand = 56; // value labels
constexpr int kRightBand = 16;
constexpr int kTopBand = 28;  // the legend
constexpr int kDateBand = 22; // date labels above the title band
constexpr int kValueTicks = 5;
constexpr int kDateTicks = 6;
constexpr double kHitRadius = 6;

// A step of 1, 2 or 5 times a power of ten, near span / ticks.
double NiceStep(double span, int ticks) {
    // Example: a span of 13 over 5 ticks gives a raw step of 2.6 and a power of 1. 2.6 exceeds 2
    // but not 5, so the step is 5. The caller always passes a span of at least 1, so the log is of
    // a positive number.
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * power)
            return factor * power;
    return 10 * power;
}

} // namespace

TrendChartLayout LayoutTrendChart(const std::vector<TrendSeries>& series, const QRect& drawing,
                                  QDate first, QDate last) {
    TrendChartLayout layout;
    layout.Drawing = drawing;
    // Bands are reserved on every side. The width and height are kept at least 1, so the x and y
    // mappings never divide by zero.
    layout.Plot = QRect(drawing.left() + kLeftBand, drawing.top() + kTopBand,
                        std::max(drawing.width() - kLeftBand - kRightBand, 1),
                        std::max(drawing.height() - kTopBand - kDateBand - kChartTitleBand, 1));

    // The value range covers the values, moving averages and overall averages of known points. The
    // date range covers every valid date, known figure or not.
    double low = INFINITY, high = -INFINITY;
    QDate firstDate, lastDate;
    for (const TrendSeries& s : series) {
        for (const TrendPoint& point : s.Points) {
            if (point.Date.isValid()) {
                if (!firstDate.isValid() || point.Date < firstDate)
                    firstDate = point.Date;
                if (!lastDate.isValid() || point.Date > lastDate)
                    lastDate = point.Date;
            }
            if (point.Known)
                for (const double v : {point.Value, point.MovingAverage}) {
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
        }
        if (s.OverallAverage) {
            low = std::min(low, *s.OverallAverage);
            high = std::max(high, *s.OverallAverage);
        }
    }
    // Explicit first and last dates win over the points' own range. With only a last date, the
    // axis starts there too.
    layout.First = first.isValid() ? first : firstDate;
    layout.Last = last.isValid() ? last : lastDate;
    if (!layout.First.isValid())
        layout.First = layout.Last;
    // With no known figure at all, the axis falls back to the range 0 to 10.
    if (!std::isfinite(low) || !std::isfinite(high)) {
        low = 0;
        high = 10;
    }
    // Flat ranges are widened. Example: all figures 7.0 give 6.5 to 7.5 and a step of 0.2, which
    // rounds outward to an axis from 6.4 to 7.6.
    if (high - low < 1) {
        low -= 0.5;
        high += 0.5;
    }
    const double step = NiceStep(high - low, kValueTicks);
    layout.Low = std::floor(low / step) * step;
    layout.High = std::ceil(high / step) * step;

    const QRect& plot = layout.Plot;
    const auto y = [&](double v) {
        return plot.bottom() - (v - layout.Low) / (layout.High - layout.Low) * plot.height();
    };
    // With zero or negative days, for a single date or reversed bounds, every point is placed at
    // the plot's horizontal centre.
    const qint64 days = layout.First.isValid() ? layout.First.daysTo(layout.Last) : 0;
    const auto x = [&](const QDate& date) {
        if (days <= 0)
            return plot.left() + plot.width() / 2.0;
        return plot.left() + double(layout.First.daysTo(date)) / double(days) * plot.width();
    };

    // Labels get one decimal when the step is below 1.
    const int decimals = step < 1 ? 1 : 0;
    // Half a step of slack keeps rounding error from dropping the tick at High.
    for (double v = layout.Low; v <= layout.High + step / 2; v += step)
        layout.ValueTicks.push_back({y(v), FormatNumber(v, decimals)});
    if (layout.First.isValid()) {
        const int ticks = days <= 0 ? 1 : kDateTicks;
        for (int i = 0; i < ticks; ++i) {
            // Ticks are spread by integer division. Example: 365 days over 6 ticks gives offsets
            // of 0, 73, 146, 219, 292 and 365. Spans over 90 days are labelled by month only.
            const QDate date = layout.First.addDays(days * i / std::max(ticks - 1, 1));
            const QString format =
                days > 90 ? QStringLiteral("yyyy/MM") : QStringLiteral("yyyy/MM/dd");
            layout.DateTicks.push_back({x(date), date.toString(format)});
        }
    }

    for (const TrendSeries& s : series) {
        TrendSeriesShape shape;
        QPolygonF line, average;
        const auto close = [&] {
            if (!line.isEmpty())
                shape.Lines.push_back(line);
            if (!average.isEmpty())
                shape.Averages.push_back(average);
            line.clear();
            average.clear();
        };
        for (int i = 0; i < static_cast<int>(s.Points.size()); ++i) {
            const TrendPoint& point = s.Points[i];
            // An unknown figure or an undated point ends the current line and average polyline, so
            // the next known point starts new ones.
            if (!point.Known || !point.Date.isValid()) {
                close();
                continue;
            }
            const QPointF dot(x(point.Date), y(point.Value));
            line << dot;
            average << QPointF(dot.x(), y(point.MovingAverage));
            shape.Dots.push_back(dot);
            shape.DotPoints.push_back(i);
        }
        close();
        if (s.OverallAverage)
            shape.LevelY = y(*s.OverallAverage);
        layout.Series.push_back(std::move(shape));
    }
    return layout;
}

std::optional<TrendHit> TrendHitTest(const TrendChartLayout& layout, const QPointF& pos) {
    std::optional<TrendHit> hit;
    // Only dots within kHitRadius pixels count. Distances are compared squared, and on a tie the
    // later dot wins.
    double best = kHitRadius * kHitRadius;
    for (int s = 0; s < static_cast<int>(layout.Series.size()); ++s) {
        const TrendSeriesShape& shape = layout.Series[s];
        for (size_t d = 0; d < shape.Dots.size(); ++d) {
            const QPointF delta = shape.Dots[d] - pos;
            const double distance = QPointF::dotProduct(delta, delta);
            if (distance <= best) {
                best = distance;
                hit = TrendHit{s, shape.DotPoints[d]};
            }
        }
    }
    return hit;
}

void PaintTrendChart(QPainter& p, const TrendChartLayout& layout,
                     const std::vector<TrendSeries>& series, const TrendLook& look) {
    const QRect& drawing = layout.Drawing;
    const QRect& plot = layout.Plot;
    p.save();
    p.fillRect(drawing, look.Background);
    if (look.GradientFill) {
        // The plot is shaded from white at its top to a shade of the background at its bottom.
        QLinearGradient shade(plot.topLeft(), plot.bottomLeft());
        shade.setColorAt(0, QColor(255, 255, 255));
        shade.setColorAt(1, ShadeColor(look.Background, 20));
        p.fillRect(plot, shade);
    }
    const QColor gridColor = ChartGridColor(look.Background);
    p.setFont(ChartFont(12, false));
    p.setPen(Qt::black);
    for (const TrendTick& tick : layout.ValueTicks) {
        if (look.ShowGrid) {
            p.setPen(gridColor);
            p.drawLine(QPointF(plot.left(), tick.Position), QPointF(plot.right(), tick.Position));
            p.setPen(Qt::black);
        }
        p.drawText(QRectF(drawing.left(), tick.Position - 10, kLeftBand - 6, 20),
                   Qt::AlignRight | Qt::AlignVCenter, tick.Text);
    }
    for (const TrendTick& tick : layout.DateTicks) {
        if (look.ShowGrid) {
            p.setPen(gridColor);
            p.drawLine(QPointF(tick.Position, plot.top()), QPointF(tick.Position, plot.bottom()));
            p.setPen(Qt::black);
        }
        // Centred under its line, but kept inside the drawing.
        const double left =
            std::clamp(tick.Position - 45, double(drawing.left()), double(drawing.right()) - 90);
        p.drawText(QRectF(left, plot.bottom() + 3, 90, kDateBand - 4),
                   Qt::AlignHCenter | Qt::AlignTop, tick.Text);
    }
    p.setPen(ChartFrameColor(look.Background));
    p.drawRect(plot);

    // Antialiasing is turned on only for the lines, dots and legend, and off again before the
    // empty text and title band.
    p.setRenderHint(QPainter::Antialiasing, true);
    int legendX = plot.left();
    const auto legend = [&](const QPen& pen, const QString& text) {
        const int y = drawing.top() + kTopBand / 2;
        p.setPen(pen);
        p.drawLine(legendX, y, legendX + 24, y);
        p.setPen(Qt::black);
        const QRect textRect(legendX + 28, y - 10, 200, 20);
        const QRect used = p.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
        // Each legend entry starts 18 px after the end of the text drawn before it.
        legendX = used.right() + 18;
    };
    // The overall level line is drawn first, then the dashed averages, then the figure lines, with
    // the dots last on top.
    for (size_t s = 0; s < series.size() && s < layout.Series.size(); ++s) {
        const TrendSeries& data = series[s];
        const TrendSeriesShape& shape = layout.Series[s];
        const QPen linePen(data.Color, 2);
        const QPen averagePen(data.Color.darker(160), 2, Qt::DashLine);
        const QPen levelPen(QColor(220, 60, 40), 1.5, Qt::DashDotLine);
        if (shape.LevelY) {
            p.setPen(levelPen);
            p.drawLine(QPointF(plot.left(), *shape.LevelY), QPointF(plot.right(), *shape.LevelY));
        }
        p.setPen(averagePen);
        for (const QPolygonF& average : shape.Averages)
            p.drawPolyline(average);
        p.setPen(linePen);
        for (const QPolygonF& line : shape.Lines)
            p.drawPolyline(line);
        p.setBrush(data.Color);
        p.setPen(QPen(Qt::white, 1));
        for (const QPointF& dot : shape.Dots)
            p.drawEllipse(dot, 3, 3);
        p.setBrush(Qt::NoBrush);

        legend(linePen, data.Name + QStringLiteral("（") + data.Unit + QStringLiteral("）"));
        legend(averagePen, QStringLiteral("%1次移动平均").arg(kTrendAverageWindow));
        if (data.OverallAverage)
            legend(levelPen, QStringLiteral("总平均 ") + FormatNumber(*data.OverallAverage, 2));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    // The empty text appears when no series has a dot, and it is taken from the first series.
    if (layout.Series.empty() ||
        std::all_of(layout.Series.begin(), layout.Series.end(),
                    [](const TrendSeriesShape& s) { return s.Dots.empty(); })) {
        p.setPen(Qt::gray);
        p.drawText(plot, Qt::AlignCenter, series.empty() ? QString() : series.front().EmptyText);
    }
    // The title band and the outer frame are painted last, over everything else.
    PaintTitleBand(p, drawing, look.Background, look.Title);
    p.setPen(ChartFrameColor(look.Background));
    p.drawRect(drawing.adjusted(0, 0, -1, -1));
    p.restore();
}
