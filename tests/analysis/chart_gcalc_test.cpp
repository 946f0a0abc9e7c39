// Chart arithmetic as numbers: bar geometry, shaded colours, pie slices, hit
// testing, the tip text and the tip's place on the screen.

#include "analysis/chart_gcalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// Most chart tests lay out in this 800 × 600 area at the origin, so their expected pixels count
// from zero.
const QRect kChart(0, 0, 800, 600);

// Bar i gets maxValue·i/11, rising from 0 to maxValue at i = 11 (120·11/11 = 120); the width is
// fitted before PrepareDrawing.
CChartGCalc TwelveBars(double maxValue = 120) {
    CChartGCalc calc;
    for (int i = 0; i < 12; ++i)
        calc.AddBar(QStringLiteral("%1月").arg(i + 1), QColor(0, 255, 0), maxValue * i / 11);
    calc.FitBarWidth(kChart.width());
    calc.PrepareDrawing(kChart);
    return calc;
}

// Turns a polar angle into a screen point: radians are counted anticlockwise from the positive x
// axis, and sin is subtracted because screen y grows downwards. lround snaps to the nearest pixel,
// so 90° at radius 100 from (400,300) gives (400,200).
QPoint PieAngle(const QPoint& centre, double radius, double angle) {
    return QPoint(centre.x() + static_cast<int>(std::lround(radius * std::cos(angle))),
                  centre.y() - static_cast<int>(std::lround(radius * std::sin(angle))));
}

} // namespace

TEST(ChartColors, ShadeAndBlendPerChannel) {
    // ShadeColor subtracts n from each channel: 255 − 100 = 155 and 240 − 100 = 140.
    EXPECT_EQ(ShadeColor(QColor(255, 255, 240), 100), QColor(155, 155, 140));
    EXPECT_EQ(ShadeColor(QColor(255, 255, 240), 50), QColor(205, 205, 190));
    // Channels below n turn into their distance from n.
    EXPECT_EQ(ShadeColor(QColor(0, 86, 200), 86), QColor(86, 0, 114));
    // The last argument is the percent of the second colour: 255·63 + 85·37 = 19210, /100 gives
    // 192, and 22355/100 gives 223, so the fraction is dropped.
    EXPECT_EQ(BlendColor(QColor(255, 255, 255), QColor(85, 170, 85), 37), QColor(192, 223, 192));
    EXPECT_EQ(BlendColor(QColor(10, 20, 30), QColor(110, 120, 130), 100), QColor(110, 120, 130));
}

TEST(ChartBars, TwelveBarsFitAndCentreIn800Pixels) {
    CChartGCalc calc = TwelveBars();
    EXPECT_EQ(calc.BarGap, 10);
    EXPECT_EQ(calc.BarWidth, 53);
    EXPECT_EQ(calc.DrawingHeight(), 598);
    EXPECT_EQ(calc.BarAreaWidth(), 63 * 12);

    const std::vector<BarShape> bars = calc.LayoutBars(kChart);
    ASSERT_EQ(bars.size(), 12u);
    // Twelve bars of width 53 with gaps of 10 take 12·63 = 756 of the 800 pixels, leaving 44; the
    // row starts 22 in and steps 63 per bar.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(bars[i].Body.left(), 22 + 63 * i) << "bar " << i;

    // The largest bar fills the available height 598 − 30 − 20 − 20 = 528
    // and stands on the baseline 598 − 20 − 30 = 548.
    const BarShape& highest = bars[11];
    EXPECT_EQ(highest.Body, QRect(22 + 63 * 11, 20, 53, 528));
    // The value box fills the 20 rows above the body and the label box the 20 below the baseline.
    // Both are BarWidth + BarGap − 1 = 62 wide.
    EXPECT_EQ(highest.ValueRect, QRect(highest.Body.left(), 0, 62, 20));
    EXPECT_EQ(highest.LabelRect, QRect(highest.Body.left(), 548, 62, 20));
    EXPECT_EQ(highest.ValueText, QStringLiteral("120.00"));
    EXPECT_EQ(highest.LabelText, QStringLiteral("12月"));
    // The hit rectangle of a bar is its drawn body.
    EXPECT_EQ(calc.HitRects()[11], highest.Body);
}

TEST(ChartBars, ZeroAndNegativeValuesDrawFivePixels) {
    CChartGCalc calc;
    calc.AddBar(QStringLiteral("a"), QColor(255, 0, 0), 0);
    calc.AddBar(QStringLiteral("b"), QColor(255, 0, 0), -30);
    calc.AddBar(QStringLiteral("c"), QColor(255, 0, 0), 60);
    // No FitBarWidth here; PrepareDrawing alone is enough for LayoutBars to give all three bodies.
    calc.PrepareDrawing(kChart);
    const std::vector<BarShape> bars = calc.LayoutBars(kChart);
    ASSERT_EQ(bars.size(), 3u);
    // A zero or negative value still gets a 5-pixel stub on the baseline 548, so its top is 543,
    // and the value text keeps the sign.
    EXPECT_EQ(bars[0].Body.height(), 5);
    EXPECT_EQ(bars[0].Body.top(), 548 - 5);
    EXPECT_EQ(bars[0].ValueText, QStringLiteral("0.00"));
    EXPECT_EQ(bars[1].Body.height(), 5);
    EXPECT_EQ(bars[1].ValueText, QStringLiteral("-30.00"));

    // With ValueMode 0 the text is the share of the total: 0 − 30 + 60 = 30, and 60/30 gives
    // 200.0%.
    calc.ValueMode = 0;
    EXPECT_EQ(calc.LayoutBars(kChart)[2].ValueText, QStringLiteral("200.0%"));
}

TEST(ChartBars, ShadedColumnsAndCornersFollowTheBarColour) {
    CChartGCalc calc = TwelveBars();
    const BarShape bar = calc.LayoutBars(kChart)[11];
    const int x = bar.Body.left();
    const int top = bar.Body.top();
    // Columns run one pixel inside the body: x + 1, top + 1 and height 528 − 2 = 526. There is one
    // column for each of the 53 − 2 = 51 inner pixel columns.
    ASSERT_EQ(bar.Columns.size(), 51u); // k = 1 … BarWidth − 2
    // From shade 86 (86,169,86) towards (0,255,0), the left half lit.
    EXPECT_EQ(bar.Columns.front().X, x + 1);
    EXPECT_EQ(bar.Columns.front().Top, top + 1);
    EXPECT_EQ(bar.Columns.front().Height, 526);
    // The lit first column equals BlendColor(white, (85,170,85), 37) from the colour test.
    EXPECT_EQ(bar.Columns.front().Color, QColor(192, 223, 192));
    EXPECT_EQ(bar.Columns[25].Color, QColor(44, 211, 44)); // k = 26, past the half: not lit
    EXPECT_EQ(bar.Columns.back().Color, QColor(4, 251, 4));

    const QColor body(100, 155, 100); // shade 100 of (0,255,0)
    const QColor soft = BlendColor(QColor(255, 255, 255), body, 40);
    ASSERT_EQ(bar.BodyColor, body);
    // Corner points from outside in round the top of the bar. The two outer corners are white,
    // their four neighbours a 40% blend of the body colour on white, and the two points diagonally
    // inside take the body colour.
    const std::vector<std::pair<QPoint, QColor>> corners = {
        {QPoint(x, top), QColor(255, 255, 255)},
        {QPoint(x + 52, top), QColor(255, 255, 255)},
        {QPoint(x + 1, top), soft},
        {QPoint(x, top + 1), soft},
        {QPoint(x + 51, top), soft},
        {QPoint(x + 52, top + 1), soft},
        {QPoint(x + 51, top + 1), body},
        {QPoint(x + 1, top + 1), body},
    };
    ASSERT_EQ(bar.Corners.size(), corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_EQ(bar.Corners[i].Point, corners[i].first) << i;
        EXPECT_EQ(bar.Corners[i].Color, corners[i].second) << i;
    }

    // With GradientFill off the bar is a flat body, with no columns and no corner points.
    calc.GradientFill = 0;
    const BarShape flat = calc.LayoutBars(kChart)[11];
    EXPECT_TRUE(flat.Columns.empty());
    EXPECT_TRUE(flat.Corners.empty());
}

TEST(ChartBars, OnlyTheFirstHundredAreDrawnAndHit) {
    CChartGCalc calc;
    for (int i = 0; i < 101; ++i)
        calc.AddBar(QString::number(i), QColor(0, 0, 255), 10);
    const QRect wide(0, 0, 5000, 600);
    calc.FitBarWidth(wide.width());
    calc.PrepareDrawing(wide);
    const std::vector<BarShape> bars = calc.LayoutBars(wide);
    ASSERT_EQ(bars.size(), 100u);

    // PieMode selects the geometry HitTest searches: 0 searches the bar bodies, 1 the pie slices.
    calc.PieMode = 0;
    const QPoint inBar99 = bars[99].Body.center();
    EXPECT_EQ(calc.HitTest(inBar99), 99);
    // Where the 101st bar would stand.
    const QPoint inBar100 = inBar99 + QPoint(calc.BarWidth + calc.BarGap, 0);
    EXPECT_EQ(calc.HitTest(inBar100), -1);

    // The pie shares the circle among all 101.
    calc.PieMode = 1;
    const PieLayout pie = calc.LayoutPie(wide);
    EXPECT_EQ(pie.Slices.size(), 101u);
    // Each of the 101 equal slices sweeps 2π/101, so slice 100 runs from 2π·100/101 to 2π and its
    // middle lies at 100.5 parts. Taking 0.9 of the radius keeps the point inside the circle.
    const double lastMiddle = 2 * kPi * 100.5 / 101;
    EXPECT_EQ(calc.HitTest(PieAngle(pie.Centre, pie.Radius * 0.9, lastMiddle)), 100);
}

TEST(ChartBars, HitTestFindsTheBarUnderThePoint) {
    CChartGCalc calc = TwelveBars();
    calc.PieMode = 0;
    const std::vector<BarShape> bars = calc.LayoutBars(kChart);
    const struct {
        QPoint point;
        int expected;
    } cases[] = {
        {bars[3].Body.topLeft(), 3},
        {bars[3].Body.bottomRight(), 3},
        {bars[3].Body.topLeft() - QPoint(0, 1), -1},  // above the bar
        {bars[3].Body.topRight() + QPoint(1, 0), -1}, // in the gap
        {QPoint(5, 590), -1},                         // title band
    };
    // Both corners of a body count as inside, as QRect edges do. One pixel above the top, or right
    // of the right edge, falls outside.
    for (const auto& c : cases)
        EXPECT_EQ(calc.HitTest(c.point), c.expected) << c.point.x() << "," << c.point.y();

    // The bars are not laid out again, yet the same point now misses: a negative total stops bar
    // hits.
    calc.AddBar(QStringLiteral("refund"), QColor(0, 0, 0), -1000); // total now negative
    EXPECT_EQ(calc.HitTest(bars[3].Body.center()), -1);
}

TEST(ChartPie, SlicesLeadersAndLabels) {
    CChartGCalc calc;
    calc.AddBar(QStringLiteral("加油费用"), QColor(0, 255, 0), 300);
    calc.AddBar(QStringLiteral("维修费用"), QColor(255, 0, 0), 100);
    const PieLayout pie = calc.LayoutPie(kChart);
    EXPECT_EQ(pie.Radius, 220); // min(300 − 80, 400 − 80)
    EXPECT_EQ(pie.Centre, QPoint(400, 300));
    // ZeroPoint is angle 0 on the circle: the centre plus the radius along x.
    EXPECT_EQ(pie.ZeroPoint, QPoint(620, 300));
    ASSERT_EQ(pie.Slices.size(), 2u);

    const PieSlice& first = pie.Slices[0];
    EXPECT_DOUBLE_EQ(first.Start, 0);
    // 300 of the total 400 is 75%, a sweep of 0.75·2π = 1.5π.
    EXPECT_DOUBLE_EQ(first.Sweep, 1.5 * kPi);
    EXPECT_EQ(first.LabelText, QStringLiteral("加油费用\n75.0%"));
    // Middle angle 135°: the leader goes up-left, then 40 pixels left.
    EXPECT_EQ(first.LeaderStart, QPoint(400 - 155, 300 - 155));
    EXPECT_EQ(first.LeaderElbow, QPoint(400 - 186, 300 - 186));
    EXPECT_EQ(first.LeaderEnd, QPoint(400 - 226, 300 - 186));
    // The 60 × 30 label box is centred on the leader end (174, 114): 174 − 30 = 144 and 114 − 15 =
    // 99.
    EXPECT_EQ(first.LabelRect, QRect(400 - 256, 300 - 201, 60, 30));

    const PieSlice& second = pie.Slices[1];
    EXPECT_DOUBLE_EQ(second.Start, 1.5 * kPi);
    // The second slice, from 1.5π to 2π, has its middle at 315°, so its leader turns right.
    EXPECT_EQ(second.LeaderEnd.x(), second.LeaderElbow.x() + 40); // right of the centre
    EXPECT_EQ(calc.HitTest(QPoint(500, 200)), 0);                 // 45°
    EXPECT_EQ(calc.HitTest(QPoint(500, 400)), 1);                 // 315°
    EXPECT_EQ(calc.HitTest(QPoint(400, 300)), -1);                // the centre itself
    EXPECT_EQ(calc.HitTest(QPoint(400 + 220, 300)), -1);          // on the circle
}

TEST(ChartPie, TinySliceIsNeitherDrawnNorHit) {
    CChartGCalc calc;
    calc.AddBar(QStringLiteral("a"), QColor(255, 0, 0), 1);
    // 0.0005 of a total of 2.0005 is too small a share to draw.
    calc.AddBar(QStringLiteral("tiny"), QColor(0, 255, 0), 0.0005);
    calc.AddBar(QStringLiteral("b"), QColor(0, 0, 255), 1);
    const PieLayout pie = calc.LayoutPie(kChart);
    // Only bars 0 and 2 get slices, and Index maps each slice back to its bar.
    ASSERT_EQ(pie.Slices.size(), 2u);
    EXPECT_EQ(pie.Slices[0].Index, 0);
    EXPECT_EQ(pie.Slices[1].Index, 2);
    // Just past "a", where "tiny" would lie, "b" is drawn.
    EXPECT_EQ(calc.HitTest(QPoint(400 - 100, 300)), 2);
}

TEST(ChartPie, WithARefundTheTipNamesTheSliceDrawnUnderThePointer) {
    // The refund is not drawn, so the slices after it run past a full turn
    // and paint over the first ones.
    CChartGCalc calc;
    calc.AddBar(QStringLiteral("9月"), QColor(255, 0, 0), 100);
    calc.AddBar(QStringLiteral("8月"), QColor(0, 255, 0), -50);
    calc.AddBar(QStringLiteral("7月"), QColor(0, 0, 255), 200);
    const PieLayout pie = calc.LayoutPie(kChart);
    // The total is 100 − 50 + 200 = 250, so 9月 sweeps 144° from 0. 7月's 288° starts at 144°
    // without being pulled back by the refund, so it ends at 432° and covers 0° to 72° a second
    // time.
    ASSERT_EQ(pie.Slices.size(), 2u);
    const struct {
        double degrees;
        int expected;
    } cases[] = {
        {18, 2},  // 7月 wrapped round over the start of 9月
        {108, 0}, // 9月 alone
        {180, 2}, // 7月
        {300, 2},
    };
    for (const auto& c : cases) {
        const QPoint point = PieAngle(pie.Centre, pie.Radius * 0.5, c.degrees * kPi / 180);
        EXPECT_EQ(calc.HitTest(point), c.expected) << c.degrees;
        // The tip built from whatever HitTest returns must name the expected bar, so the tip
        // follows the slice painted last.
        EXPECT_TRUE(calc.TipText(calc.HitTest(point)).startsWith(calc.Bars()[c.expected].Label));
    }
}

TEST(ChartPie, LabelsStayInsideTheChartAndClearOfTheTitle) {
    // Label texts wider than the 60 pixels of the anchor, as CJK labels are.
    const auto measure = [](const QString& text) {
        // Gives 14 pixels per character of the first line plus 8, so 日常杂费 is 64 wide, 4 more than
        // the anchor, and 34 high.
        return QSize(14 * static_cast<int>(text.section('\n', 0, 0).size()) + 8, 34);
    };
    struct Case {
        const char* what;
        QRect chart;
        std::vector<double> values;
    };
    const std::vector<Case> cases = {
        {"one slice, label to the left", kChart, {100}},
        {"eight directions", kChart, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"small chart, eight directions", QRect(0, 0, 300, 260), {1, 1, 1, 1, 1, 1, 1, 1}},
        {"wide chart", QRect(10, 20, 1200, 400), {5, 1, 1, 5, 1, 1}},
        {"share at the bottom", kChart, {70, 13.6, 16.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CChartGCalc calc;
        for (double value : c.values)
            calc.AddBar(QStringLiteral("日常杂费"), QColor(0, 0, 255), value);
        const PieLayout pie = calc.LayoutPie(c.chart, measure);
        ASSERT_EQ(pie.Slices.size(), c.values.size());
        // Labels must lie one pixel inside the chart and above the title band at its bottom.
        const QRect allowed = c.chart.adjusted(1, 1, -1, -1 - kChartTitleBand);
        for (const PieSlice& slice : pie.Slices) {
            EXPECT_TRUE(allowed.contains(slice.LabelRect))
                << slice.LabelRect.x() << "," << slice.LabelRect.y() << " "
                << slice.LabelRect.width() << "x" << slice.LabelRect.height();
            // The box keeps its measured size; only its position moves.
            EXPECT_EQ(slice.LabelRect.size(), measure(slice.LabelText));
        }
    }
}

TEST(ChartPie, LabelKeepsItsPlaceWhereItFits) {
    const struct {
        QRect anchor;
        QSize text;
        QRect expected;
    } cases[] = {
        {{100, 100, 60, 30}, {80, 34}, {89, 100, 80, 34}},  // centred on the anchor
        {{-40, 100, 60, 30}, {80, 34}, {1, 100, 80, 34}},   // cut on the left
        {{760, 100, 60, 30}, {80, 34}, {719, 100, 80, 34}}, // cut on the right
        {{300, 560, 60, 30}, {80, 34}, {289, 535, 80, 34}}, // over the title band
        {{300, -20, 60, 30}, {80, 34}, {289, 1, 80, 34}},   // above the top
        {{300, 100, 60, 30}, {900, 34}, {1, 100, 900, 34}}, // wider than the chart
    };
    const QRect area = kChart.adjusted(1, 1, -1, -1 - kChartTitleBand);
    // The anchor 100…159 has centre x 129, so x = 129 − 80/2 = 89 and y keeps the anchor top. On
    // the right the area ends at 798, so x = 798 − 80 + 1 = 719. Over the band, y rises until the
    // last row 535 + 34 − 1 = 568 meets the area bottom. A box wider than the area is pinned to x
    // = 1 and keeps its width.
    for (const auto& c : cases)
        EXPECT_EQ(FitLabelInside(c.anchor, c.text, area), c.expected) << c.anchor.x();
}

TEST(ChartGeometry, TotalsThatAreNotFiniteDrawNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    // Two 1.5e308 values sum past the largest double to infinity, and inf + (−inf) gives NaN, so
    // each case leaves a total that is not finite.
    const struct {
        const char* what;
        std::vector<double> values;
    } cases[] = {
        {"infinite value", {10, inf}},
        {"undefined value", {std::nan(""), 10}},
        {"sum overflows", {1.5e308, 1.5e308}},
        {"infinities cancel", {inf, -inf}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CChartGCalc calc;
        for (double value : c.values)
            calc.AddBar(QStringLiteral("x"), QColor(0, 0, 255), value);
        // Such a total gives no bars, no slices and no hit in either mode, even after the usual
        // fit and prepare calls.
        EXPECT_FALSE(calc.HasDrawableValues());
        calc.FitBarWidth(kChart.width());
        calc.PrepareDrawing(kChart);
        calc.PieMode = 0;
        EXPECT_TRUE(calc.LayoutBars(kChart).empty());
        EXPECT_EQ(calc.HitTest(QPoint(400, 300)), -1);
        calc.PieMode = 1;
        const PieLayout pie = calc.LayoutPie(kChart);
        EXPECT_TRUE(pie.Slices.empty());
        EXPECT_EQ(calc.HitTest(QPoint(420, 300)), -1);
    }
}

TEST(ChartPie, ASliceBeyondAFullTurnShadesOneTurn) {
    // Values that cancel to a zero total give slices of absurd sweeps.
    CChartGCalc calc;
    // 1e300 − 1e300 totals 0, so a's share is not finite. Only a is drawn, since b is negative.
    // Its shading must stop within 361 wedges, and a point at 180° must still hit it.
    calc.AddBar(QStringLiteral("a"), QColor(255, 0, 0), 1e300);
    calc.AddBar(QStringLiteral("b"), QColor(0, 0, 255), -1e300);
    const PieLayout pie = calc.LayoutPie(kChart);
    ASSERT_EQ(pie.Slices.size(), 1u);
    const std::vector<PieWedge> wedges = CChartGCalc::ShadedWedges(pie.Slices[0]);
    EXPECT_LE(wedges.size(), 361u);
    EXPECT_EQ(calc.HitTest(QPoint(300, 300)), 0);
}

TEST(ChartPie, ShadedWedgesRunFromShade86ToTheColour) {
    PieSlice slice;
    slice.Start = 1;
    slice.Sweep = 0.5;
    slice.Color = QColor(0, 255, 0);
    const std::vector<PieWedge> wedges = CChartGCalc::ShadedWedges(slice);
    // Starts u = 1 + k·step for k = 0 … 28 stay within 1.5 while k = 29 passes it. So 28·step ≤
    // 0.5 < 29·step, which puts kWedgeStep between about 0.0172 and 0.0179.
    ASSERT_EQ(wedges.size(), 29u); // u = 1, 1 + step, … while u ≤ 1.5
    EXPECT_DOUBLE_EQ(wedges.front().Start, 1);
    EXPECT_DOUBLE_EQ(wedges.front().Sweep, CChartGCalc::kWedgeStep);
    // The first wedge takes shade 86 of the colour, and the last comes close to the colour itself.
    EXPECT_EQ(wedges.front().Color, QColor(86, 169, 86));
    EXPECT_LE(wedges.back().Start, 1.5);
    EXPECT_EQ(wedges.back().Color, QColor(1, 253, 1));
}

TEST(ChartTip, TextAndPlacement) {
    CChartGCalc calc;
    calc.AddBar(QStringLiteral("加油费用"), QColor(0, 255, 0), 12.5);
    calc.AddBar(QStringLiteral("维修费用"), QColor(255, 0, 0), 37.5);
    // Tip lines are the label, the value with two decimals and the share, 12.5/50 = 25.00%, each
    // ending in a newline. Index −1, which HitTest returns for a miss, gives an empty tip.
    EXPECT_EQ(calc.TipText(0), QStringLiteral("加油费用\n12.50\n25.00%\n"));
    EXPECT_EQ(calc.TipText(-1), QString());

    CChartGCalc zero;
    zero.AddBar(QStringLiteral("x"), QColor(0, 0, 0), 0);
    // A zero total gives a share of 0.00%.
    EXPECT_EQ(zero.TipText(0), QStringLiteral("x\n0.00\n0.00%\n"));

    const QRect screen(0, 0, 1280, 1024);
    // The tip is 120 × 100, placed 10 right of and 20 below the pointer when it fits.
    EXPECT_EQ(PlaceChartTip(QPoint(100, 100), screen), QRect(110, 120, 120, 100));
    // Right edge reached: shifted left by right − width + 4.
    EXPECT_EQ(PlaceChartTip(QPoint(1200, 100), screen), QRect(1156, 120, 120, 100));
    // Bottom reached: shifted up by bottom − height.
    EXPECT_EQ(PlaceChartTip(QPoint(100, 1000), screen), QRect(110, 924, 120, 100));
}

TEST(ChartGrid, LinesEveryTenPixelsAboveTheBands) {
    const std::vector<QLine> lines = ChartGridLines(QRect(0, 0, 95, 100), 1);
    // Vertical at 0 … 90 down to the shortened bottom 100 − 53; horizontal
    // from 47 up to 7.
    ASSERT_EQ(lines.size(), 10u + 5u);
    // Vertical lines stop at 46, one row above the lowest horizontal line at 47; horizontal lines
    // reach x 94, the rect's last column.
    EXPECT_EQ(lines[0], QLine(0, 0, 0, 46));
    EXPECT_EQ(lines[9], QLine(90, 0, 90, 46));
    EXPECT_EQ(lines[10], QLine(0, 47, 94, 47));
    EXPECT_EQ(lines[14], QLine(0, 7, 94, 7));
}
