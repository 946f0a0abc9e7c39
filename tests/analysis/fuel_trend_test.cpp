// The fuel-use trend: the refuel page's estimates per fill-up, their moving
// average over five known figures, the car's overall average and the spans.

#include "analysis/fuel_trend.h"
#include "analysis/trend_chart_layout.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct FillUp {
    const char* date;
    double odometer, gaugeBefore, gaugeAfter;
    bool afterMissed;
    std::optional<double> value, average; // expected; none for a gap
};

// Tank 50 L on a 10-unit gauge: a unit is 5 L.
const std::vector<FillUp> kFillUps = {
    {"2023/01/05", 10000, 2, 10, false, {}, {}},      // the first: nothing before
    {"2023/02/05", 10500, 2, 10, false, 8.00, 8.00},  // 40 L / 500 km
    {"2023/03/05", 10900, 4, 9, false, 7.50, 7.75},   // 30 L / 400 km, not filled up
    {"2023/04/05", 11300, 1, 10, false, 10.00, 8.50}, // 40 L / 400 km
    {"2023/05/05", 11300, 5, 10, false, {}, {}},      // no distance
    {"2023/06/05", 11200, 6, 10, false, {}, {}},      // odometer went back
    {"2023/07/05", 11800, 2, 10, true, {}, {}},       // the fill-up before went unrecorded
    {"2023/08/05", 12300, 2, 10, false, 8.00, 8.375}, // 40 L / 500 km
    {"2023/09/05", 12700, 2, 10, false, 10.00, 8.70}, // five known figures
    {"2024/01/05", 13200, 2, 10, false, 8.00, 8.70},  // the oldest drops out
};

TrendSeries Trend() {
    std::vector<QDate> dates;
    std::vector<RefuelRowValues> rows;
    for (const FillUp& f : kFillUps) {
        dates.push_back(QDate::fromString(f.date, "yyyy/MM/dd"));
        rows.push_back({f.odometer, 300, 7.5, f.gaugeBefore, f.gaugeAfter, f.afterMissed});
    }
    return BuildFuelTrend(dates, rows, {50, 10});
}

} // namespace

TEST(FuelTrend, PointsMovingAverageAndGaps) {
    const TrendSeries trend = Trend();
    ASSERT_EQ(trend.Points.size(), kFillUps.size());
    for (size_t i = 0; i < kFillUps.size(); ++i) {
        const TrendPoint& point = trend.Points[i];
        EXPECT_EQ(point.Date.toString("yyyy/MM/dd"), kFillUps[i].date);
        EXPECT_EQ(point.Odometer, kFillUps[i].odometer);
        EXPECT_EQ(point.Known, kFillUps[i].value.has_value()) << i;
        if (kFillUps[i].value) {
            EXPECT_NEAR(point.Value, *kFillUps[i].value, 1e-9) << i;
            EXPECT_NEAR(point.MovingAverage, *kFillUps[i].average, 1e-9) << i;
        }
    }
    // 230 L burnt over 2700 km between known figures.
    ASSERT_TRUE(trend.OverallAverage);
    EXPECT_NEAR(*trend.OverallAverage, 230.0 * 100 / 2700, 1e-9);
    EXPECT_EQ(trend.Unit, "升/百公里");
}

TEST(FuelTrend, NoKnownFigureHasNoAverage) {
    const TrendSeries trend =
        BuildFuelTrend({QDate(2023, 1, 1)}, {{10000, 300, 7.5, 2, 10, false}}, {50, 10});
    ASSERT_EQ(trend.Points.size(), 1u);
    EXPECT_FALSE(trend.Points[0].Known);
    EXPECT_FALSE(trend.OverallAverage);
}

TEST(FuelTrend, SpansCutByDateAndKeepTheAverages) {
    const QDate today(2024, 6, 15);
    const struct {
        TrendSpan span;
        const char* text;
        std::optional<QDate> start;
        size_t points;
    } cases[] = {
        {TrendSpan::ThisYear, "今年", QDate(2024, 1, 1), 1},
        {TrendSpan::TwelveMonths, "近12个月", QDate(2023, 6, 16), 4},
        {TrendSpan::ThreeYears, "近3年", QDate(2021, 6, 16), kFillUps.size()},
        {TrendSpan::All, "全部", std::nullopt, kFillUps.size()},
    };
    const TrendSeries trend = Trend();
    for (const auto& c : cases) {
        EXPECT_EQ(TrendSpanText(c.span), c.text);
        EXPECT_EQ(TrendSpanStart(c.span, today), c.start) << c.text;
        const TrendSeries cut = CutTrendToSpan(trend, TrendSpanStart(c.span, today));
        EXPECT_EQ(cut.Points.size(), c.points) << c.text;
        EXPECT_EQ(cut.OverallAverage, trend.OverallAverage) << c.text;
        EXPECT_NEAR(cut.Points.back().MovingAverage, 8.70, 1e-9) << c.text;
    }
}

TEST(FuelTrend, TipNamesTheFillUp) {
    const TrendSeries trend = Trend();
    EXPECT_EQ(TrendTipText(trend, trend.Points[1]), "2023/02/05\n10500 KM\n8.00 升/百公里\n");
}

// The charges' figures come from the charging page's estimate; one that
// spans a partial charge (full to full) weighs the average by all its km.
TEST(ChargeTrend, FiguresOfTheChargingPageWeighedByTheDistanceEachCovers) {
    const std::vector<QDate> dates{QDate(2024, 1, 1), QDate(2024, 1, 8), QDate(2024, 1, 10),
                                   QDate(2024, 1, 15)};
    const std::vector<ChargeRowValues> rows{
        {1000, 20, 0.5, 40, 0, 0, false, false},
        {1200, 15, 0.5, 30, 0, 0, false, false},   // 30 kWh over 200 km
        {1300, 5, 0.5, 10, 0, 0, true, false},     // partial: no figure
        {1500, 22.5, 0.5, 45, 0, 0, false, false}, // 55 kWh since the last full charge, 300 km
    };
    const TrendSeries trend = BuildChargeTrend(dates, rows, 0);
    EXPECT_EQ(TrendTitle(trend), "电耗走势");
    EXPECT_EQ(trend.Unit, "kWh/百公里");
    ASSERT_EQ(trend.Points.size(), 4u);
    EXPECT_FALSE(trend.Points[0].Known);
    EXPECT_NEAR(trend.Points[1].Value, 15.0, 1e-9);
    EXPECT_FALSE(trend.Points[2].Known);
    EXPECT_NEAR(trend.Points[3].Value, 55.0 / 3, 1e-9);
    EXPECT_EQ(trend.Points[3].Distance, 300);
    ASSERT_TRUE(trend.OverallAverage);
    EXPECT_NEAR(*trend.OverallAverage, 17.0, 1e-9); // 85 kWh over 500 km
    EXPECT_EQ(TrendTipText(trend, trend.Points[1]), "2024/01/08\n1200 KM\n15.00 kWh/百公里\n");
    EXPECT_EQ(trend.EmptyText, "没有可估算电耗的充电记录");
    EXPECT_EQ(TrendTitle(Trend()), "油耗走势");
}

TEST(TrendChartLayout, LinesBreakAtGapsAndPointsAreHit) {
    const TrendSeries trend = Trend();
    const TrendChartLayout layout = LayoutTrendChart({trend}, QRect(0, 0, 800, 400));
    ASSERT_EQ(layout.Series.size(), 1u);
    const TrendSeriesShape& shape = layout.Series[0];
    // Runs 1–3 and 7–9, with the gaps at 4–6 between them.
    ASSERT_EQ(shape.Lines.size(), 2u);
    EXPECT_EQ(shape.Lines[0].size(), 3);
    EXPECT_EQ(shape.Lines[1].size(), 3);
    EXPECT_EQ(shape.Averages.size(), 2u);
    EXPECT_EQ(shape.DotPoints, (std::vector<int>{1, 2, 3, 7, 8, 9}));
    EXPECT_LE(layout.Low, 7.5);
    EXPECT_GE(layout.High, 10.0);
    // Later dates lie further right, higher figures higher up.
    EXPECT_LT(shape.Dots[0].x(), shape.Dots[1].x());
    EXPECT_LT(shape.Dots[2].y(), shape.Dots[1].y());
    ASSERT_TRUE(shape.LevelY);
    EXPECT_TRUE(layout.Plot.contains(QPoint(layout.Plot.center().x(), int(*shape.LevelY))));

    const std::optional<TrendHit> hit = TrendHitTest(layout, shape.Dots[3] + QPointF(3, -2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Point, 7);
    EXPECT_FALSE(TrendHitTest(layout, shape.Dots[3] + QPointF(20, 20)));
}
