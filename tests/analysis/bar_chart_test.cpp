// The chart widget on the offscreen platform: what lands in its picture, when
// it redraws, and the hover tip driven by real mouse moves.

#include "analysis/bar_chart.h"
#include "analysis/chart_tip.h"

#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// An 800×600 host with the chart filling it and the background set to kBackground's colour; the
// first test checks that Create made host the chart's parent.
struct ChartHost {
    ChartHost() {
        host.resize(800, 600);
        chart = new CBarChart;
        EXPECT_TRUE(chart->Create(&host, QRect(0, 0, 800, 600), QStringLiteral("月度总费用分析")));
        chart->SetBkColor(QColor(255, 255, 240));
    }
    // Only tests that move the mouse or resize need a shown window; picture checks work on the
    // hidden host.
    void Show() {
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    // Twelve bars valued 10 to 120 sum to 780, so bar i holds (i+1)×10/780 of the total; April's
    // 40 is 5.13%.
    void AddTwelve(bool pie) {
        chart->RemoveAll();
        chart->SetPieMode(pie);
        for (int i = 0; i < 12; ++i)
            chart->AddBar(QStringLiteral("%1月").arg(i + 1), QColor(0, 255, 0), false,
                          10.0 * (i + 1));
        chart->FitBarWidth();
        chart->Redraw();
    }
    QColor Pixel(const QPoint& p) const { return chart->Picture().pixelColor(p); }
    // The pixel at the given angle (radians) and fraction of the radius.
    QColor PiePixel(double angle, double fraction) const {
        // Radius min(300−80, 400−80) = 220 around (400, 300); y is subtracted because screen y
        // grows downward. At π/4 and 0.5 the point is (477, 223).
        const int r = std::min(300 - 80, 400 - 80);
        return Pixel(QPoint(400 + static_cast<int>(r * fraction * std::cos(angle)),
                            300 - static_cast<int>(r * fraction * std::sin(angle))));
    }

    QWidget host;
    CBarChart* chart;
};

const QColor kBackground(255, 255, 240);

} // namespace

// A second Create returns false and leaves the title, parent and size as the first set them.
TEST(BarChart, CreatesOnceAndDerivesFrameAndGridColours) {
    ChartHost h;
    EXPECT_FALSE(h.chart->Create(nullptr, QRect(0, 0, 10, 10), QStringLiteral("other")));
    EXPECT_EQ(h.chart->parentWidget(), &h.host);
    EXPECT_EQ(h.chart->Title(), QStringLiteral("月度总费用分析"));
    EXPECT_EQ(h.chart->size(), QSize(800, 600));

    // Both colours follow the background 255,255,240: the frame is 100 lower per channel
    // (155,155,140) and the grid 50 lower (205,205,190).
    EXPECT_EQ(h.chart->FrameColor(), QColor(155, 155, 140));
    EXPECT_EQ(h.chart->GridColor(), QColor(205, 205, 190));
    h.chart->RemoveAll(); // no bars: grid, title band and frame only
    EXPECT_EQ(h.Pixel(QPoint(0, 0)), QColor(155, 155, 140));
    EXPECT_EQ(h.Pixel(QPoint(799, 599)), QColor(155, 155, 140));
    // (10,5) carries the grid colour while (15,5) shows the background; with the grid off, the
    // redraw below turns (10,5) into background.
    EXPECT_EQ(h.Pixel(QPoint(10, 5)), QColor(205, 205, 190));
    EXPECT_EQ(h.Pixel(QPoint(15, 5)), kBackground);
    EXPECT_EQ(h.Pixel(QPoint(10, 580)), kBackground); // title band

    h.chart->SetShowGrid(false);
    h.chart->Redraw();
    EXPECT_EQ(h.Pixel(QPoint(10, 5)), kBackground);
}

TEST(BarChart, PaintsShadedAndFlatBars) {
    ChartHost h;
    h.AddTwelve(false);
    CChartGCalc calc = h.chart->Calc();
    const BarShape bar = calc.LayoutBars(QRect(0, 0, 800, 600))[11];
    // Bar 11's body starts at 22 + 63 × 11 = 715 in an 800-wide layout.
    ASSERT_EQ(bar.Body.left(), 22 + 63 * 11);
    // The top-left pixel is background while 10 below is the body colour; Columns are shading
    // strips, each with its own colour, sampled 5 below their top.
    EXPECT_EQ(h.Pixel(bar.Body.topLeft()), kBackground); // softened corner
    EXPECT_EQ(h.Pixel(bar.Body.topLeft() + QPoint(0, 10)), bar.BodyColor);
    EXPECT_EQ(h.Pixel(QPoint(bar.Columns[0].X, bar.Columns[0].Top + 5)), bar.Columns[0].Color);
    EXPECT_EQ(h.Pixel(QPoint(bar.Columns[40].X, bar.Columns[40].Top + 5)), bar.Columns[40].Color);

    // In flat fill, the corner and the centre both take the body colour.
    h.chart->SetGradientFill(false);
    h.chart->Redraw();
    EXPECT_EQ(h.Pixel(bar.Body.topLeft()), bar.BodyColor);
    EXPECT_EQ(h.Pixel(bar.Body.center()), bar.BodyColor);

    // A zero bar still shows 5 pixels standing on the baseline 548.
    h.chart->RemoveAll();
    h.chart->AddBar(QStringLiteral("空"), QColor(255, 0, 0), true, 0);
    // The hit rectangle gives the zero bar's left edge; samples sit 5 pixels inside it, rows 543
    // to 547 coloured and 542 not.
    const int x = h.chart->Calc().HitRects()[0].left();
    EXPECT_EQ(h.Pixel(QPoint(x + 5, 547)), QColor(155, 100, 100));
    EXPECT_EQ(h.Pixel(QPoint(x + 5, 543)), QColor(155, 100, 100));
    EXPECT_NE(h.Pixel(QPoint(x + 5, 542)), QColor(155, 100, 100));
}

TEST(BarChart, PaintsFlatAndShadedPies) {
    ChartHost h;
    h.chart->RemoveAll();
    h.chart->SetPieMode(true);
    h.chart->SetGradientFill(false);
    // Values 1 and 3 sum to 4, so slice a spans a quarter turn and b the rest.
    h.chart->AddBar(QStringLiteral("a"), QColor(255, 0, 0), false, 1);
    h.chart->AddBar(QStringLiteral("b"), QColor(0, 0, 255), false, 3);
    h.chart->Redraw();
    const double pi = 3.14159265358979;
    EXPECT_EQ(h.PiePixel(pi / 4, 0.5), QColor(255, 0, 0)); // slice a: 0 … 90°
    EXPECT_EQ(h.PiePixel(pi, 0.5), QColor(0, 0, 255));     // slice b: 90 … 360°
    EXPECT_EQ(h.PiePixel(0.3, 1.5), kBackground);          // outside, off the grid
    // (500, 300) lies on the radius at angle 0, which the flat pie's black outline pen draws.
    EXPECT_EQ(h.Pixel(QPoint(400 + 100, 300)), Qt::black); // the radius at angle 0

    h.chart->SetGradientFill(true);
    h.chart->Redraw();
    // From shade 86 at the slice start towards the colour at its end.
    const QColor early = h.PiePixel(0.05, 0.6);
    const QColor late = h.PiePixel(pi / 2 - 0.05, 0.6);
    // Along the red slice the fill moves toward red: red rises and green falls from start to end.
    EXPECT_GT(late.red(), early.red());
    EXPECT_LT(late.green(), early.green());
    EXPECT_NE(h.Pixel(QPoint(400 + 100, 300)), Qt::black); // no outline pen

    // All zero: the flat pie shows only its white outline, the shaded one nothing.
    h.chart->RemoveAll();
    h.chart->AddBar(QStringLiteral("a"), QColor(255, 0, 0), false, 0);
    h.chart->Redraw();
    EXPECT_EQ(h.PiePixel(pi * 1.1, 0.5), kBackground);
    h.chart->SetGradientFill(false);
    h.chart->Redraw();
    EXPECT_EQ(h.PiePixel(pi * 1.1, 0.5), QColor(255, 255, 255));
}

// RedrawCount counts picture rebuilds. Repaints and mouse moves reuse the picture, while a resize
// rebuilds it and recomputes the bar width: (700 − 40 − 120) / 12 = 45.
TEST(BarChart, RedrawsOnlyWhenDataSizeOrOptionsChange) {
    ChartHost h;
    h.Show();
    h.AddTwelve(false);
    const int drawn = h.chart->RedrawCount();
    h.chart->repaint();
    h.chart->repaint();
    QTest::mouseMove(h.chart, QPoint(30, 300));
    EXPECT_EQ(h.chart->RedrawCount(), drawn);

    h.chart->resize(700, 500);
    EXPECT_GT(h.chart->RedrawCount(), drawn);
    EXPECT_EQ(h.chart->Picture().size(), QSize(700, 500));
    EXPECT_EQ(h.chart->Calc().BarWidth, (700 - 40 - 120) / 12);
}

TEST(BarChart, HoverTipFollowsTheBarsAndHides) {
    ChartHost h;
    h.Show();
    h.AddTwelve(false);
    const auto& rects = h.chart->Calc().HitRects();
    CChartTip* tip = h.chart->Tip();
    ASSERT_NE(tip, nullptr);
    const QRect screen = h.host.screen()->geometry();

    QTest::mouseMove(h.chart, rects[3].center());
    ASSERT_TRUE(tip->isVisible());
    // The tip text is label, value to two decimals and share to two decimals, each followed by a
    // line break: 40/780 gives 5.13%.
    EXPECT_EQ(tip->Text(), QStringLiteral("4月\n40.00\n5.13%\n"));
    // The tip's geometry is PlaceChartTip's answer for the global mouse point and the screen's
    // geometry.
    EXPECT_EQ(tip->geometry(), PlaceChartTip(h.chart->mapToGlobal(rects[3].center()), screen));
    EXPECT_TRUE(tip->IsHideTimerRunning());
    const QPoint placed = tip->pos();

    // A move within the same bar keeps the tip in place; a move to another bar changes its text
    // and position.
    QTest::mouseMove(h.chart, rects[3].center() + QPoint(3, 3)); // same bar
    EXPECT_EQ(tip->pos(), placed);
    QTest::mouseMove(h.chart, rects[5].center()); // another bar
    EXPECT_EQ(tip->Text(), QStringLiteral("6月\n60.00\n7.69%\n"));
    EXPECT_NE(tip->pos(), placed);

    // Three pixels left of bar 5's hit rectangle is outside every bar, which hides the tip and
    // clears its text.
    QTest::mouseMove(h.chart, rects[5].topLeft() - QPoint(3, 0)); // the gap
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(h.chart->CurrentTipText().isEmpty());

    QTest::mouseMove(h.chart, rects[6].center());
    ASSERT_TRUE(tip->isVisible());
    // Clicking the tip hides it.
    QTest::mouseClick(tip, Qt::LeftButton);
    EXPECT_FALSE(tip->isVisible());

    // Tips off: the text is still worked out, but no tip shows.
    h.chart->SetShowTips(false);
    QTest::mouseMove(h.chart, rects[7].center());
    EXPECT_EQ(h.chart->CurrentTipText(), QStringLiteral("8月\n80.00\n10.26%\n"));
    EXPECT_FALSE(tip->isVisible());
}

TEST(BarChart, HoverTipHidesAfterFourSecondsWithoutChange) {
    ChartHost h;
    h.Show();
    h.AddTwelve(true);
    CChartTip* tip = h.chart->Tip();
    // (500, 297) lies about 1.7° above the centre line, inside the first slice's 10/780 × 360 ≈
    // 4.6°.
    QTest::mouseMove(h.chart, QPoint(400 + 100, 300 - 3)); // first slice, 0 … 4.6°
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->Text(), QStringLiteral("1月\n10.00\n1.28%\n"));
    // Still shown after 3 s and gone within the next 2 s, which brackets the four-second hide.
    QTest::qWait(3000);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([tip] { return !tip->isVisible(); }, 2000));
}
