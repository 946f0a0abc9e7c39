/*
 * Turns a series of labelled values into plain geometry and colours for the painter, and answers
 * pointer hit tests from what was last laid out. AddBar keeps the maximum, total and bar area
 * width current as bars arrive. Before a drawing, PrepareDrawing must set the drawing height,
 * because LayoutBar measures every bar's top from it. LayoutBars and LayoutPie then build the
 * shapes and, in the same pass, store the hit rectangles or the pie's centre, radius and slice
 * ranges. HitTest reads only that stored state, so it answers for the most recent layout.
 */
#include "chart_gcalc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Angles run counter-clockwise from 3 o'clock, so the sine is subtracted from y, which grows
// downwards on screen; each offset is truncated toward zero. Example: radius 100 at angle π/2
// gives the point 100 pixels straight above the centre.
QPoint PointAt(const QPoint& centre, double radius, double angle) {
    return QPoint(centre.x() + static_cast<int>(radius * std::cos(angle)),
                  centre.y() - static_cast<int>(radius * std::sin(angle)));
}

// A rectangle given by its exclusive right and bottom edges.
QRect EdgeRect(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

// Each channel becomes its distance from n, masked into 0..255. Example: with n 100, red 200
// becomes 100 and red 30 becomes 70.
QColor ShadeColor(const QColor& c, int n) {
    return QColor(std::abs(c.red() - n) & 0xFF, std::abs(c.green() - n) & 0xFF,
                  std::abs(c.blue() - n) & 0xFF);
}

QColor BlendColor(const QColor& a, const QColor& b, int p) {
    // A p of 0 gives a, and a p of 100 gives b; the integer division truncates. Example: a 255, b
    // 55 and p 40 give (25500 − 8000) / 100 = 175.
    auto channel = [p](int x, int y) { return (x * 100 + (y - x) * p) / 100; };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

void CChartGCalc::AddBar(const QString& label, const QColor& color, double value) {
    // The maximum starts at 0, so a series of only negative values keeps 0 as its maximum; the
    // total takes every value, negatives included. Example: five bars of the default 24 + 4 pixels
    // give a bar area 140 wide.
    m_bars.push_back(ChartBar{label, value, color});
    if (value > m_maxValue)
        m_maxValue = value;
    m_total += value;
    m_barAreaWidth = (BarWidth + BarGap) * static_cast<int>(m_bars.size());
}

void CChartGCalc::RemoveAll() {
    // Clears the series and its sums; the display settings, BarWidth and BarGap are kept.
    m_bars.clear();
    m_maxValue = 0;
    m_total = 0;
    m_barAreaWidth = 0;
    m_drawingHeight = 0;
}

// Works only with AutoFit set and at least one bar, which also keeps the division below away from
// a zero count. A 40-pixel margin and a fixed 10-pixel gap per bar come off the width first: 10
// bars in 640 pixels get (640 − 40 − 100) / 10 = 50.
void CChartGCalc::FitBarWidth(int drawingWidth) {
    if (!AutoFit || m_bars.empty())
        return;
    const int count = static_cast<int>(m_bars.size());
    BarGap = 10;
    BarWidth = (drawingWidth - 40 - 10 * count) / count;
}

void CChartGCalc::PrepareDrawing(const QRect& drawingRect) {
    // Two pixels come off the height. LayoutBar measures each bar's top upward from this height,
    // so this must run before LayoutBars, as PaintChart does. The bar area width is recomputed
    // because BarWidth or BarGap may have changed since the last AddBar.
    m_drawingHeight = drawingRect.height() - 2;
    m_barAreaWidth = (BarWidth + BarGap) * static_cast<int>(m_bars.size());
}

bool CChartGCalc::HasDrawableValues() const {
    return std::isfinite(m_total) && std::isfinite(m_maxValue);
}

std::vector<BarShape> CChartGCalc::LayoutBars(const QRect& drawingRect) {
    // Cleared first so that HitTest, which stops at the first empty rectangle, finds no bar of an
    // earlier layout, even when this layout returns early.
    m_hitRects.fill(QRect());
    // An infinite or undefined height would overflow every integer below.
    if (!HasDrawableValues())
        return {};
    // The flags count as 0 or 1: 30 pixels go below the bars, 20 to the value text above and 20 to
    // the labels. Example: a height of 298 with both shown leaves 228 for the tallest bar.
    const double available = m_drawingHeight - 30 - 20 * ShowValues - 20 * ShowLabels;
    const int count = static_cast<int>(m_bars.size());
    // Centres the whole series, including bars past the hundredth.
    const int left0 = drawingRect.left() +
                      static_cast<int>((drawingRect.width() - (BarWidth + BarGap) * count) * 0.5);
    std::vector<BarShape> shapes;
    // Only the first kMaxBars bars get shapes, because the hit rectangle array holds no more.
    // Example for left0: a width of 400 and five bars of 28 pixels put the first bar 130 pixels
    // in.
    for (int i = 0; i < std::min(count, kMaxBars); ++i) {
        shapes.push_back(LayoutBar(i, available, left0));
        m_hitRects[i] = shapes.back().Body;
    }
    return shapes;
}

BarShape CChartGCalc::LayoutBar(int index, double availableHeight, int left0) {
    const ChartBar& bar = m_bars[index];
    // A zero maximum is taken as 1 so the division stays defined; with no positive value, every
    // bar then gets the 5-pixel minimum.
    const double maxValue = m_maxValue == 0 ? 1.0 : m_maxValue;
    double h = bar.Value * availableHeight / maxValue;
    // Small, zero and negative values still get a 5-pixel stub. Example: value 50 with maximum 200
    // and 228 available gives 57.
    if (h < 5)
        h = 5;
    const int height = static_cast<int>(h);
    // The bar's foot sits 30 pixels, plus 20 with labels, above the drawing height. Height 298 and
    // a 57-pixel bar give a top of 298 − 20 − 57 − 30 = 191, a foot at 248, the label band at
    // 248..268 and 30 pixels left for the title band.
    const int top = m_drawingHeight - 20 * ShowLabels - height - 30;
    const int x = (BarWidth + BarGap) * index + left0;

    BarShape shape;
    shape.Body = QRect(x, top, BarWidth, height);
    // The flat body is drawn in shade 100; in the shaded look the columns cover all of it but a
    // one-pixel rim.
    shape.BodyColor = ShadeColor(bar.Color, 100);

    if (GradientFill) {
        const QColor start = ShadeColor(bar.Color, 86);
        const QColor& end = bar.Color;
        const QColor white(255, 255, 255);
        // Interpolates from the shade-86 start toward the bar colour across the full BarWidth, in
        // integer steps.
        auto channel = [this](int s, int e, int k) { return s + (e - s) * k / BarWidth; };
        // Columns start one pixel in and stop one short of each side, and run from one pixel below
        // the top to one above the foot, so the body's edge stays visible.
        for (int k = 1; k <= BarWidth - 2; ++k) {
            // The left-half blend weights the column colour at 37 percent at k 1 and 5 percent
            // more per column, capped at 100. With width 24, column 11 keeps 87 percent of its
            // colour and takes 13 percent white.
            QColor c(channel(start.red(), end.red(), k), channel(start.green(), end.green(), k),
                     channel(start.blue(), end.blue(), k));
            // The left half is lit towards white for a rounded look.
            if (k < BarWidth / 2)
                c = BlendColor(white, c, std::min(100, 37 + 5 * (k - 1)));
            shape.Columns.push_back(BarColumn{x + k, top + 1, static_cast<int>(h - 2), c});
        }
        // The outermost top corners take EdgeColor, which PaintChart sets to the background, and
        // their neighbours take a 40 percent blend toward the body, so the top corners look
        // rounded; the flat look gets no corner pixels.
        const QColor soft = BlendColor(EdgeColor, shape.BodyColor, 40);
        const int right = x + BarWidth - 1;
        shape.Corners = {
            {QPoint(x, top), EdgeColor},
            {QPoint(right, top), EdgeColor},
            {QPoint(x + 1, top), soft},
            {QPoint(x, top + 1), soft},
            {QPoint(right - 1, top), soft},
            {QPoint(right, top + 1), soft},
            {QPoint(right - 1, top + 1), shape.BodyColor},
            {QPoint(x + 1, top + 1), shape.BodyColor},
        };
    }

    // The value and label rectangles span the bar and its gap; EdgeRect takes this as an exclusive
    // right edge.
    const int labelRight = x + BarGap + BarWidth - 1;
    if (ShowValues) {
        // The value text sits in the 20 pixels above the top; with ShowValues off, both fields
        // stay empty and the painter skips them.
        shape.ValueRect = EdgeRect(x, top - 20, labelRight, top);
        // Example: value 25 of total 200 shows 12.5% in mode 0 and 25.00 otherwise.
        shape.ValueText = ValueMode == 0
                              ? QString::asprintf("%0.01f%%", bar.Value * 100 / TotalOrOne())
                              : QString::asprintf("%0.02f", bar.Value);
    }
    if (ShowLabels) {
        shape.LabelRect = EdgeRect(x, top + height, labelRight, top + height + 20);
        shape.LabelText = bar.Label;
    }
    return shape;
}

PieLayout CChartGCalc::LayoutPie(const QRect& drawingRect, const MeasureText& measure) {
    PieLayout pie;
    // Cleared before the finiteness check so that HitTest on an undrawable series meets a radius
    // of 0 and finds no slice.
    m_pieRanges.clear();
    m_pieRadius = 0;
    if (!HasDrawableValues())
        return pie;
    const int right = drawingRect.left() + drawingRect.width();
    const int bottom = drawingRect.top() + drawingRect.height();
    // 80 pixels on each side are kept for leader lines and labels. A 400 × 300 rectangle gives
    // min(70, 120) = 70, and a small window can give zero or less, which DrawPie treats as no pie.
    pie.Radius = std::min(drawingRect.height() / 2 - 80, drawingRect.width() / 2 - 80);
    pie.Centre = QPoint((drawingRect.left() + right) / 2, (drawingRect.top() + bottom) / 2);
    pie.ZeroPoint = QPoint(pie.Centre.x() + pie.Radius, pie.Centre.y());
    // Kept for HitTest.
    m_pieCentre = pie.Centre;
    m_pieRadius = pie.Radius;
    // Labels stay clear of the frame line and of the title band.
    const QRect labelArea =
        drawingRect.adjusted(1, 1, -1, -1 - kChartTitleBand).intersected(drawingRect);

    // The angle accumulates only over drawn slices.
    double angle = 0;
    for (int i = 0; i < static_cast<int>(m_bars.size()); ++i) {
        const ChartBar& bar = m_bars[i];
        // Slices too thin to see get neither a wedge nor a label.
        if (bar.Value < 0.001)
            continue;
        // The test above also drops zero and negative values, yet the total still counts them, so
        // the remaining sweeps can add up to more than a turn. Values 3, 2 and −1 give sweeps of
        // 0.75 and 0.5 turns.
        PieSlice slice;
        // This is the bar's own index, so skipped slices shift neither HitTest's answers nor
        // TipText's lookups.
        slice.Index = i;
        slice.Start = angle;
        slice.Sweep = bar.Value * kTwoPi / TotalOrOne();
        slice.Color = bar.Color;
        slice.EndPoint = PointAt(pie.Centre, pie.Radius, angle + slice.Sweep);
        const double middle = angle + slice.Sweep / 2;
        slice.LeaderStart = PointAt(pie.Centre, pie.Radius, middle);
        slice.LeaderElbow = PointAt(pie.Centre, pie.Radius * 1.2, middle);
        // The leader turns outward: 40 pixels right when the elbow lies right of the centre, and
        // 40 left otherwise.
        const int side = slice.LeaderElbow.x() > pie.Centre.x() ? 40 : -40;
        slice.LeaderEnd = slice.LeaderElbow + QPoint(side, 0);
        slice.LabelRect = QRect(slice.LeaderEnd.x() - 30, slice.LeaderEnd.y() - 15, 60, 30);
        slice.LabelText = QString::asprintf("%s\n%.1f%%", qUtf8Printable(bar.Label),
                                            bar.Value * 100 / TotalOrOne());
        // Without a measure, the 60 × 30 box centred on the leader end stays.
        if (measure)
            slice.LabelRect = FitLabelInside(slice.LabelRect, measure(slice.LabelText), labelArea);
        pie.Slices.push_back(slice);
        m_pieRanges.push_back(SliceRange{i, slice.Start, slice.Sweep});
        angle += slice.Sweep;
    }
    return pie;
}

std::vector<PieWedge> CChartGCalc::ShadedWedges(const PieSlice& slice) {
    std::vector<PieWedge> wedges;
    // Past a full turn a slice only paints over itself.
    if (!std::isfinite(slice.Sweep) || slice.Sweep <= 0)
        return wedges;
    const double sweep = std::min(slice.Sweep, kTwoPi);
    const QColor start = ShadeColor(slice.Color, 86);
    const QColor& end = slice.Color;
    auto channel = [&](int s, int e, double u) {
        // Linear from shade 86 of the colour at the slice's start to the colour itself at the end
        // of the capped sweep.
        return static_cast<int>(s + (e - s) * (u - slice.Start) / sweep);
    };
    // One wedge is made per kWedgeStep from the start while u stays within the sweep. Each wedge
    // is a full step wide, so the last can reach up to a step past the end: a sweep of 1.5708
    // gives 91 wedges.
    for (double u = slice.Start; u <= slice.Start + sweep; u += kWedgeStep) {
        wedges.push_back(PieWedge{u, kWedgeStep,
                                  QColor(channel(start.red(), end.red(), u),
                                         channel(start.green(), end.green(), u),
                                         channel(start.blue(), end.blue(), u))});
    }
    return wedges;
}

int CChartGCalc::HitTest(const QPoint& point) const {
    // A negative total gives no hit for bars and pie alike.
    if (m_total < 0)
        return -1;
    if (!PieMode) {
        // Hit rectangles are filled from index 0 without gaps, so the first empty one ends the
        // scan.
        for (int i = 0; i < kMaxBars; ++i) {
            if (m_hitRects[i].isEmpty())
                break;
            if (m_hitRects[i].contains(point))
                return i;
        }
        return -1;
    }
    const double dx = point.x() - m_pieCentre.x();
    // y is flipped so the angle runs counter-clockwise, like PointAt's.
    const double dy = m_pieCentre.y() - point.y();
    const double distance = std::hypot(dx, dy);
    // The centre itself and points on or beyond the rim miss; before any pie layout the radius is
    // 0, so every point misses.
    if (!(distance > 0 && distance < m_pieRadius))
        return -1;
    double angle = std::atan2(dy, dx);
    // atan2 gives −π..π, which this maps to 0..2π.
    if (angle < 0)
        angle += kTwoPi;
    // The slice drawn at that angle: later slices paint over earlier ones,
    // and with a negative value in the series the slices may run past a
    // full turn.
    for (auto range = m_pieRanges.rbegin(); range != m_pieRanges.rend(); ++range) {
        // The pointer's angle in the first turn that reaches the slice's start.
        const double turns = std::max(0.0, std::ceil((range->Start - angle) / kTwoPi));
        // The shifted angle is never below Start, so only the end needs a check. Example with
        // slices at 0..4.712 and 4.712..7.854: at angle 1.0 the later slice gets turns 1, and
        // 7.283 ≤ 7.854, so that slice wins.
        if (angle + turns * kTwoPi <= range->Start + range->Sweep)
            return range->Index;
    }
    return -1;
}

QString CChartGCalc::TipText(int index) const {
    // Out-of-range indices, including −1 from HitTest, give an empty string.
    if (index < 0 || index >= static_cast<int>(m_bars.size()))
        return QString();
    const ChartBar& bar = m_bars[index];
    return QString::asprintf("%s\n%0.02f\n%0.02f%%\n", qUtf8Printable(bar.Label), bar.Value,
                             bar.Value * 100 / TotalOrOne());
}

QRect FitLabelInside(const QRect& anchor, const QSize& text, const QRect& area) {
    // Qt's right() and bottom() are inclusive, so each move puts the edge on the area's last
    // pixel. Example: an anchor centred at x 300 with text 80 wide starts at x 260.
    QRect label(QPoint(anchor.center().x() - text.width() / 2, anchor.top()), text);
    if (label.right() > area.right())
        label.moveRight(area.right());
    if (label.bottom() > area.bottom())
        label.moveBottom(area.bottom());
    if (label.left() < area.left())
        label.moveLeft(area.left());
    if (label.top() < area.top())
        label.moveTop(area.top());
    return label;
}

std::vector<QLine> ChartGridLines(const QRect& drawingRect, int showLabels) {
    std::vector<QLine> lines;
    const int left = drawingRect.left();
    const int right = left + drawingRect.width();
    const int top = drawingRect.top();
    // Labels take 20 pixels when shown, plus 33 more: a 300-pixel height with labels puts the
    // bottom at 247.
    const int bottom = top + drawingRect.height() - (20 * showLabels + 33);
    // Vertical lines run every 10 pixels from the left edge and stop one pixel above bottom;
    // horizontal lines step up from bottom to the top.
    for (int x = left; x < right; x += 10)
        lines.emplace_back(x, 0, x, bottom - 1);
    for (int y = bottom; y >= top; y -= 10)
        lines.emplace_back(0, y, drawingRect.width() - 1, y);
    return lines;
}

QRect PlaceChartTip(const QPoint& pointer, const QRect& screen) {
    // The tip starts 10 pixels right of and 20 below the pointer.
    QRect tip(pointer + QPoint(10, 20), QSize(120, 100));
    const int right = tip.left() + tip.width();
    const int screenRight = screen.left() + screen.width();
    // Reaching the screen's right edge moves the tip left until its right edge is 4 pixels inside.
    // Example: pointer x 1850 on a 1920-wide screen gives a left of 1860, moved 64 to 1796.
    if (right >= screenRight)
        tip.translate(-(right - screenRight + 4), 0);
    const int bottom = tip.top() + tip.height();
    const int screenBottom = screen.top() + screen.height();
    // The bottom is moved flush with the screen's bottom, with no margin.
    if (bottom >= screenBottom)
        tip.translate(0, -(bottom - screenBottom));
    return tip;
}
