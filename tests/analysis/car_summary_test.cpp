// The summary figures and report texts computed from a profile, a purchase
// record, the journal totals and a fixed "now".

#include "analysis/car_summary.h"
#include "text/text_helpers.h"

#include <gtest/gtest.h>

namespace {

const std::int64_t kNow = ParseDateText(QStringLiteral("2012/03/15")) + 10 * 3600;

struct Fixture {
    CARPROPERTY profile;
    PURCHASEINFO purchase;
    JOURNALTOTALS totals;
};

Fixture UsedCar() {
    Fixture f;
    f.profile.CarType = QStringLiteral("TX-3 1.6L");
    f.profile.MotorID = QStringLiteral("EN4711");
    f.profile.CarNo = QStringLiteral("A-12345");
    f.profile.CurMiles = 12000;
    f.purchase.BuyDateText = QStringLiteral("2011/03/15");
    f.purchase.BuyDate = ParseDateText(f.purchase.BuyDateText);
    f.purchase.CarPrice = 98000;
    f.purchase.CarTax = 1500.5;
    f.purchase.CarLicense = 125;
    f.purchase.InsuAmount = 3374.5;
    f.totals.RefuelVolume = 960;
    f.totals.RefuelAmount = 7000;
    f.totals.MaintainAmount = 800;
    f.totals.RepairAmount = 1200;
    f.totals.AccidentAmount = 500;
    f.totals.AccessoryAmount = 300;
    f.totals.DailyCostAmount = 200;
    return f;
}

// The report as (label, value) pairs, the header row first.
std::vector<std::pair<QString, QString>> Report(const CarSummary& summary) {
    std::vector<std::pair<QString, QString>> lines;
    const std::array<QString, kSummaryRows> values = SummaryReportValues(summary);
    for (int row = 0; row < kSummaryRows; ++row)
        lines.emplace_back(SummaryReportRows()[row].Label, values[row]);
    return lines;
}

// What the summary of the used fuel car shows, label by label.
const std::vector<std::pair<QString, QString>> kFuelCarReport = {
    {"统计类别", "统计信息"},      {"车辆信息摘要", ""},
    {"车辆型号", "TX-3 1.6L"},     {"发动机编号", "EN4711"},
    {"车牌号", "A-12345"},         {"购买日期", "2011/03/15"},
    {"车辆运行信息", ""},          {"已使用天数", "366 天"},
    {"已行驶里程", "12000 公里"},  {"已加油总量", "960.00 升"},
    {"全部费用统计", ""},          {"购入总价", "￥ 103000.00"},
    {"加油费用", "￥ 7000.00"},    {"保养费用", "￥ 800.00"},
    {"维修费用", "￥ 1200.00"},    {"事故费用", "￥ 500.00"},
    {"汽车用品", "￥ 300.00"},     {"日常杂费", "￥ 200.00"},
    {"费用合计", "￥ 113000.00"},  {"平均费用统计", ""},
    {"每天平均费用", "￥ 308.74"}, {"每天平均里程", "32.79 公里/天"},
    {"每公里平均费用", "￥ 9.42"}, {"百公里平均油耗", "8.00 升/百公里"},
};

} // namespace

TEST(CarSummary, FuelCarReportByLabel) {
    const Fixture f = UsedCar();
    EXPECT_EQ(Report(ComputeCarSummary(f.profile, f.purchase, f.totals, kNow)), kFuelCarReport);
}

TEST(CarSummary, UsedCarGivesEveryRow) {
    const Fixture f = UsedCar();
    const CarSummary s = ComputeCarSummary(f.profile, f.purchase, f.totals, kNow);
    EXPECT_EQ(s.Days, 366); // 2012 is a leap year
    const std::array<QString, kSummaryRows> v = SummaryReportValues(s);
    const std::vector<std::pair<int, QString>> expected = {
        {0, QStringLiteral("统计信息")},
        {1, QString()},
        {2, QStringLiteral("TX-3 1.6L")},
        {3, QStringLiteral("EN4711")},
        {4, QStringLiteral("A-12345")},
        {5, QStringLiteral("2011/03/15")},
        {6, QString()},
        {7, QStringLiteral("366 天")},
        {8, QStringLiteral("12000 公里")},
        {9, QStringLiteral("960.00 升")},
        {10, QString()},
        {11, QStringLiteral("￥ 103000.00")},
        {12, QStringLiteral("￥ 7000.00")},
        {13, QStringLiteral("￥ 800.00")},
        {14, QStringLiteral("￥ 1200.00")},
        {15, QStringLiteral("￥ 500.00")},
        {16, QStringLiteral("￥ 300.00")},
        {17, QStringLiteral("￥ 200.00")},
        {18, QStringLiteral("￥ 113000.00")},
        {19, QString()},
        {20, QStringLiteral("￥ 308.74")},      // 113000 / 366
        {21, QStringLiteral("32.79 公里/天")},  // 12000 / 366
        {22, QStringLiteral("￥ 9.42")},        // 113000 / 12000
        {23, QStringLiteral("8.00 升/百公里")}, // 960 × 100 / 12000
    };
    ASSERT_EQ(expected.size(), static_cast<size_t>(kSummaryRows));
    for (const auto& [row, text] : expected)
        EXPECT_EQ(v[row], text) << "row " << row;

    const auto& rows = SummaryReportRows();
    EXPECT_EQ(rows[0].Label, QStringLiteral("统计类别"));
    EXPECT_EQ(rows[18].Label, QStringLiteral("费用合计"));
    EXPECT_EQ(rows[18].Kind, SummaryRowKind::Total);
    for (int row : {1, 6, 10, 19})
        EXPECT_EQ(rows[row].Kind, SummaryRowKind::Section) << row;
}

TEST(CarSummary, DaysAndTheirGuards) {
    const std::int64_t day = 86400;
    const std::int64_t midnight18 = ParseDateText(QStringLiteral("2012/03/18"));
    const struct {
        const char* name;
        QString buyDate;
        std::int64_t buyValue;
        std::int64_t now;
        std::int64_t days;
    } cases[] = {
        {"today", QStringLiteral("2012/03/15"), ParseDateText(QStringLiteral("2012/03/15")), kNow,
         0},
        {"2.4 days ahead", QStringLiteral("2012/03/18"), midnight18,
         midnight18 - static_cast<std::int64_t>(2.4 * day), -2},
        {"not a date", QStringLiteral("someday"), kNow - 400 * day, kNow, 0},
        {"no purchase row", QString(), 0, kNow, 0},
    };
    for (const auto& c : cases) {
        Fixture f = UsedCar();
        f.purchase.BuyDateText = c.buyDate;
        f.purchase.BuyDate = c.buyValue;
        const CarSummary s = ComputeCarSummary(f.profile, f.purchase, f.totals, c.now);
        EXPECT_EQ(s.Days, c.days) << c.name;
        const auto v = SummaryReportValues(s);
        EXPECT_EQ(v[7], QStringLiteral("%1 天").arg(c.days)) << c.name;
        EXPECT_EQ(v[20], QStringLiteral("--")) << c.name;
        EXPECT_EQ(v[21], QStringLiteral("--")) << c.name;
        EXPECT_NE(v[22], QStringLiteral("--")) << c.name;
    }
}

TEST(CarSummary, ReadingAtMostATenthHidesThePerKilometreFigures) {
    for (double reading : {0.0, 0.1}) {
        Fixture f = UsedCar();
        f.profile.CurMiles = reading;
        const auto v =
            SummaryReportValues(ComputeCarSummary(f.profile, f.purchase, f.totals, kNow));
        EXPECT_EQ(v[22], QStringLiteral("--")) << reading;
        EXPECT_EQ(v[23], QStringLiteral("--")) << reading;
        EXPECT_EQ(v[21], QStringLiteral("0.00 公里/天")) << reading; // still computed per day
    }
}

TEST(CarSummary, EmptyCarAndPurchaseRoundedToCents) {
    const CarSummary empty = ComputeCarSummary({}, {}, {}, kNow);
    const auto v = SummaryReportValues(empty);
    EXPECT_EQ(v[7], QStringLiteral("0 天"));
    EXPECT_EQ(v[18], QStringLiteral("￥ 0.00"));
    for (int row : {20, 21, 22, 23})
        EXPECT_EQ(v[row], QStringLiteral("--")) << row;

    PURCHASEINFO purchase;
    purchase.CarPrice = 100000.004;
    const CarSummary s = ComputeCarSummary({}, purchase, {}, kNow);
    EXPECT_DOUBLE_EQ(s.PurchaseTotal, 100000.0);
    EXPECT_EQ(SummaryReportValues(s)[11], QStringLiteral("￥ 100000.00"));
    EXPECT_EQ(SummaryReportValues(s)[18], QStringLiteral("￥ 100000.00"));
}

TEST(CarSummary, TypedReadingsAndOdometerStyles) {
    const struct {
        const char* text;
        std::optional<double> reading;
    } cases[] = {
        {"12,345.6", 12345.6}, {"9999", 9999},
        {"  +10000 ", 10000},  {"１２，３４５．６", 12345.6},
        {".5", 0.5},           {"12345abc", {}},
        {"-20", {}},           {"abc", {}},
        {"1,2", {}},           {"", {}},
        {"1e3", {}},           {"99999999999999", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadTypedReading(QString::fromUtf8(c.text)), c.reading) << c.text;
    const std::pair<double, int> styles[] = {{9999, 4}, {10000, 6}, {49999.9, 6}, {50000, 5}};
    for (const auto& [reading, style] : styles)
        EXPECT_EQ(OdometerStyleForReading(reading), style) << reading;
}
