// The summary figures and report texts computed from a profile, a purchase
// record, the journal totals and a fixed "now".

#include "analysis/car_summary.h"
#include "text/text_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// ParseDateText gives the day's start in seconds, so adding 10 × 3600 puts now at ten in the
// morning of the day one year after the purchase.
const std::int64_t kNow = ParseDateText(QStringLiteral("2012/03/15")) + 10 * 3600;

struct Fixture {
    CARPROPERTY profile;
    PURCHASEINFO purchase;
    JOURNALTOTALS totals;
};

// Purchase 98000 + 1500.5 + 125 + 3374.5 = 103000 and journals 7000 + 800 + 1200 + 500 + 300 + 200
// = 10000 make 113000. That gives 113000/366 = 308.74 a day, 113000/12000 = 9.42 a kilometre,
// 12000/366 = 32.79 km a day and 960/12000 × 100 = 8.00 litres.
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

using Lines = std::vector<std::pair<QString, QString>>;

// The report as (label, value) pairs, the header row first.
Lines Report(const CarSummary& summary) {
    Lines lines;
    for (const SummaryRow& row : SummaryReport(summary))
        lines.emplace_back(row.Label, row.Value);
    return lines;
}

// The value of the row labelled label; "(none)" when there is no such row.
QString Value(const CarSummary& summary, const QString& label) {
    for (const SummaryRow& row : SummaryReport(summary))
        if (row.Label == label)
            return row.Value;
    return QStringLiteral("(none)");
}

// What the summary of the used fuel car shows, label by label.
const Lines kFuelCarReport = {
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

// The same car's totals with 2400 kWh charged for ￥ 1500 and, for the
// cars that mix, charges at 12000 and 12500 km around a fill-up at 12200 and
// one more at 13000: of the 1000 km the records span, 500 went on
// electricity.
TEST(CarSummary, RowsFollowTheEnergyType) {
    const EnergyOdometers odometers{{12000, 12500, 13000}, {12200}};
    // The rows after 已行驶里程 that differ from the fuel car's.
    const auto withCharging = [](Lines lines, bool burns, bool mixes, bool fuelMoney) {
        const auto at = [&lines](const char* label) {
            return std::find_if(lines.begin(), lines.end(),
                                [label](const auto& line) { return line.first == label; });
        };
        lines.insert(at("已加油总量") + 1, {"已充电总量", "2400.00 kWh"});
        lines.insert(at("加油费用") + 1, {"充电费用", "￥ 1500.00"});
        at("费用合计")->second = "￥ 114500.00";
        at("每天平均费用")->second = "￥ 312.84"; // 114500 / 366
        at("每公里平均费用")->second = "￥ 9.54"; // 114500 / 12000
        lines.insert(at("百公里平均油耗") + 1, {"百公里电耗", "20.00 kWh/百公里"});
        if (mixes) {
            lines.push_back({"百公里能源费用", "￥ 70.83"}); // 8500 × 100 / 12000
            // Of the span 12000 to 13000, the stretch 12000–12500 holds the fill-up at 12200 and
            // counts as fuel; 12500–13000 has none, so 500 of 1000 is electric.
            lines.push_back({"电驱里程占比", "50.0 %"});
        }
        if (!burns) {
            lines.erase(at("已加油总量"));
            lines.erase(at("百公里平均油耗"));
        }
        if (!fuelMoney)
            lines.erase(at("加油费用"));
        return lines;
    };
    const struct {
        const char* stored;
        double fuelMoney;
        Lines expected;
    } cases[] = {
        {"", 7000, kFuelCarReport},
        {"燃油", 7000, kFuelCarReport},
        {"油电混合", 7000, kFuelCarReport},
        {"插电式混合动力", 7000, withCharging(kFuelCarReport, true, true, true)},
        {"增程式", 7000, withCharging(kFuelCarReport, true, true, true)},
        // An electric car with fuel money (a car bought used, records
        // imported) shows it; without, leaves the row out.
        {"纯电动", 7000, withCharging(kFuelCarReport, false, false, true)},
        {"纯电动", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Fixture f = UsedCar();
        f.profile.EnergyType = QString::fromUtf8(c.stored);
        // Charge totals are set only for types that charge, so the others have no charging figures
        // to show.
        const bool charges = ChargesBattery(EnergyTypeOf(f.profile.EnergyType));
        if (charges) {
            f.totals.ChargeEnergy = 2400;
            f.totals.ChargeAmount = 1500;
        }
        f.totals.RefuelAmount = c.fuelMoney;
        const Lines got =
            Report(ComputeCarSummary(f.profile, f.purchase, f.totals, kNow, odometers));
        // An empty expected list marks the electric case without fuel money, whose report is built
        // below.
        if (!c.expected.empty()) {
            EXPECT_EQ(got, c.expected);
            continue;
        }
        // Electric without fuel money: its own total.
        Lines expected = withCharging(kFuelCarReport, false, false, false);
        // 103000 + 800 + 1200 + 500 + 300 + 200 + 1500 charging = 107500, with no fuel money.
        for (auto& [label, value] : expected) {
            if (label == "费用合计")
                value = "￥ 107500.00";
            else if (label == "每天平均费用")
                value = "￥ 293.72"; // 107500 / 366
            else if (label == "每公里平均费用")
                value = "￥ 8.96"; // 107500 / 12000
        }
        EXPECT_EQ(got, expected);
    }
}

// A car switched back to 燃油 keeps its charges: their money is in the
// total, so a row names it; the kWh and 百公里电耗 rows stay away.
TEST(CarSummary, ChargesOfACarNowRunOnFuelKeepTheirMoneyRow) {
    Fixture f = UsedCar();
    f.totals.ChargeEnergy = 2400;
    f.totals.ChargeAmount = 1500;
    Lines expected = kFuelCarReport;
    const auto fuel = std::find_if(expected.begin(), expected.end(),
                                   [](const auto& line) { return line.first == "加油费用"; });
    // The charging money row follows the fuel money row, and the total becomes 113000 + 1500 =
    // 114500.
    expected.insert(fuel + 1, {"充电费用", "￥ 1500.00"});
    for (auto& [label, value] : expected) {
        if (label == "费用合计")
            value = "￥ 114500.00";
        else if (label == "每天平均费用")
            value = "￥ 312.84";
        else if (label == "每公里平均费用")
            value = "￥ 9.54";
    }
    EXPECT_EQ(Report(ComputeCarSummary(f.profile, f.purchase, f.totals, kNow)), expected);
}

TEST(CarSummary, PerHundredKilometreFiguresNeedAReading) {
    Fixture f = UsedCar();
    f.profile.EnergyType = QStringLiteral("增程式");
    f.totals.ChargeEnergy = 2400;
    // Readings of 0 and 0.1 both give "--" for every per-100 km figure, even with 2400 kWh charged
    // and no odometers passed.
    for (double reading : {0.0, 0.1}) {
        f.profile.CurMiles = reading;
        const CarSummary s = ComputeCarSummary(f.profile, f.purchase, f.totals, kNow, {});
        for (const char* label : {"百公里平均油耗", "百公里电耗", "百公里能源费用", "电驱里程占比"})
            EXPECT_EQ(Value(s, label), QStringLiteral("--")) << label << " at " << reading;
    }
    // A fuel car's charging money, which is none, keeps its total as it was.
    f = UsedCar();
    f.totals.ChargeAmount = 0;
    EXPECT_EQ(Value(ComputeCarSummary(f.profile, f.purchase, f.totals, kNow), "费用合计"),
              QStringLiteral("￥ 113000.00"));
}

// Each stretch between consecutive charges with no fill-up inside counts as electric, over the
// span of all readings. For "both journals" the span is 800 to 2000 = 1200; 1000–1200 and
// 1500–1900 are electric and 1200–1500 holds 1300, so the share is 600/1200. Fewer than two
// charges, or a span of 0, give no share.
TEST(CarSummary, ElectricShareOfTheDistance) {
    const struct {
        const char* name;
        EnergyOdometers odometers;
        std::optional<double> share;
    } cases[] = {
        {"no charges", {{}, {1000, 2000}}, {}},
        {"one charge", {{1500}, {1000, 2000}}, {}},
        {"two charges at one reading", {{1500, 1500}, {}}, {}},
        {"charges only", {{1000, 1300, 1600}, {}}, 1.0},
        {"a fill-up inside the stretch", {{1000, 1400}, {1200}}, 0.0},
        // The fill-up at the later charge's reading falls in its stretch; at
        // the earlier one's, in the stretch before.
        {"fill-up on the later charge", {{1000, 1400}, {1400, 1600}}, 0.0},
        {"fill-up on the earlier charge", {{1000, 1400}, {1000, 1600}}, 400.0 / 600},
        {"both journals", {{1000, 1200, 1500, 1900}, {800, 1300, 2000}}, (200.0 + 400) / 1200},
        {"unsorted, readings of 0 left out", {{1500, 0, 1000, 1200}, {2000, 0}}, 500.0 / 1000},
    };
    for (const auto& c : cases) {
        const std::optional<double> got = ElectricDistanceShare(c.odometers);
        ASSERT_EQ(got.has_value(), c.share.has_value()) << c.name;
        if (got) {
            EXPECT_NEAR(*got, *c.share, 1e-12) << c.name;
        }
    }
}

TEST(CarSummary, UsedCarRowsAndTheirLook) {
    const Fixture f = UsedCar();
    const CarSummary s = ComputeCarSummary(f.profile, f.purchase, f.totals, kNow);
    // From 2011/03/15 to 2012/03/15 is 366 days because February 2012 has 29.
    EXPECT_EQ(s.Days, 366); // 2012 is a leap year
    const std::vector<SummaryRow> rows = SummaryReport(s);
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows[0].Kind, SummaryRowKind::Header);
    EXPECT_EQ(rows[18].Label, QStringLiteral("费用合计"));
    EXPECT_EQ(rows[18].Kind, SummaryRowKind::Total);
    // Sections sit at 1, 6, 10 and 19 and the total at 18, matching their places in
    // kFuelCarReport.
    for (int row : {1, 6, 10, 19})
        EXPECT_EQ(rows[row].Kind, SummaryRowKind::Section) << row;
    for (int row : {2, 9, 12, 23})
        EXPECT_EQ(rows[row].Kind, SummaryRowKind::Item) << row;
}

// Non-positive days give "--" for the per-day rows while the per-kilometre cost is still shown. A
// day count 2.4 days before the purchase becomes −2. Unreadable text gives 0 days even with a
// BuyDate 400 days back.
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
        EXPECT_EQ(Value(s, "已使用天数"), QStringLiteral("%1 天").arg(c.days)) << c.name;
        EXPECT_EQ(Value(s, "每天平均费用"), QStringLiteral("--")) << c.name;
        EXPECT_EQ(Value(s, "每天平均里程"), QStringLiteral("--")) << c.name;
        EXPECT_NE(Value(s, "每公里平均费用"), QStringLiteral("--")) << c.name;
    }
}

// At 0.1 the per-kilometre rows hide like at 0, while the 366 days still give a per-day distance
// of 0.00.
TEST(CarSummary, ReadingAtMostATenthHidesThePerKilometreFigures) {
    for (double reading : {0.0, 0.1}) {
        Fixture f = UsedCar();
        f.profile.CurMiles = reading;
        const CarSummary s = ComputeCarSummary(f.profile, f.purchase, f.totals, kNow);
        EXPECT_EQ(Value(s, "每公里平均费用"), QStringLiteral("--")) << reading;
        EXPECT_EQ(Value(s, "百公里平均油耗"), QStringLiteral("--")) << reading;
        // still computed per day
        EXPECT_EQ(Value(s, "每天平均里程"), QStringLiteral("0.00 公里/天")) << reading;
    }
}

TEST(CarSummary, EmptyCarAndPurchaseRoundedToCents) {
    // Default profile, purchase and totals give 0 days, a 0.00 total and "--" for every average.
    const CarSummary empty = ComputeCarSummary({}, {}, {}, kNow);
    EXPECT_EQ(Value(empty, "已使用天数"), QStringLiteral("0 天"));
    EXPECT_EQ(Value(empty, "费用合计"), QStringLiteral("￥ 0.00"));
    for (const char* label : {"每天平均费用", "每天平均里程", "每公里平均费用", "百公里平均油耗"})
        EXPECT_EQ(Value(empty, label), QStringLiteral("--")) << label;

    PURCHASEINFO purchase;
    // 100000.004 is rounded to cents, so the purchase total is exactly 100000.0.
    purchase.CarPrice = 100000.004;
    const CarSummary s = ComputeCarSummary({}, purchase, {}, kNow);
    EXPECT_DOUBLE_EQ(s.PurchaseTotal, 100000.0);
    EXPECT_EQ(Value(s, "购入总价"), QStringLiteral("￥ 100000.00"));
    EXPECT_EQ(Value(s, "费用合计"), QStringLiteral("￥ 100000.00"));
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
    // Style 4 at 9999, 6 from 10000 through 49999.9, and 5 at 50000.
    const std::pair<double, int> styles[] = {{9999, 4}, {10000, 6}, {49999.9, 6}, {50000, 5}};
    for (const auto& [reading, style] : styles)
        EXPECT_EQ(OdometerStyleForReading(reading), style) << reading;
}
