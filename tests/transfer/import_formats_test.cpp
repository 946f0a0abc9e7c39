// Other trackers' files: each sample under tests/data/import read into the
// records it stands for, with units converted, fill-up kinds kept and bad
// rows skipped with their line and reason; the gauge readings derived for
// fill-ups and what the refuel page computes from them.

#include "journals/refuel_estimates.h"
#include "text/text_helpers.h"
#include "transfer/import_plan.h"
#include "transfer/import_store.h"
#include "transfer/transfer_tables.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace {

QString Sample(const char* name) {
    return QStringLiteral(TORVO_IMPORT_SAMPLES "/") + QString::fromLatin1(name);
}

struct Expected {
    QString table;
    QString date;
    double km;
    double amount;
    double price; // per litre, refuel only
    FillKind fill;
    QString content;
    QString mark;
};

struct SampleCase {
    const char* file;
    ImportFormat format;
    DistanceUnit distance;
    VolumeUnit volume;
    std::vector<Expected> records;
    std::vector<std::pair<int, QString>> skipped;
};

void ExpectRecords(const ImportPlan& plan, const SampleCase& c) {
    ASSERT_TRUE(plan.error.isEmpty()) << c.file << ": " << plan.error.toStdString();
    EXPECT_EQ(plan.format, c.format) << c.file;
    EXPECT_EQ(plan.distance, c.distance) << c.file;
    EXPECT_EQ(plan.volume, c.volume) << c.file;
    ASSERT_EQ(plan.records.size(), c.records.size()) << c.file;
    for (std::size_t i = 0; i < c.records.size(); ++i) {
        const ImportRecord& got = plan.records[i];
        const Expected& want = c.records[i];
        const std::string where = std::string(c.file) + " record " + std::to_string(i);
        EXPECT_EQ(got.table, want.table) << where;
        EXPECT_EQ(got.Value("DateTimee").toString(), want.date) << where;
        EXPECT_NEAR(got.Value("Miles").toDouble(), want.km, 0.005) << where;
        EXPECT_NEAR(got.Value("Amount").toDouble(), want.amount, 0.005) << where;
        if (got.table == "Refuel") {
            EXPECT_NEAR(got.Value("Price").toDouble(), want.price, 0.005) << where;
            EXPECT_EQ(got.fill, want.fill) << where;
            EXPECT_EQ(got.Value("Reserved1").toString(), FillKindMarker(want.fill)) << where;
        } else
            EXPECT_EQ(got.Value("Content").toString(), want.content) << where;
        EXPECT_EQ(got.Value("Mark").toString(), want.mark) << where;
    }
    std::vector<std::pair<int, QString>> skipped;
    for (const ImportSkip& skip : plan.skipped)
        skipped.emplace_back(skip.line, skip.reason);
    EXPECT_EQ(skipped, c.skipped) << c.file;
}

TEST(ImportFormats, EachSampleReadsAsTheRecordsItHolds) {
    const double mi = 1.609344, usGal = 3.785411784;
    const SampleCase cases[] = {
        {"fuelly_fuelups.csv",
         ImportFormat::Fuelly,
         DistanceUnit::Mile,
         VolumeUnit::UsGallon,
         {
             {"Refuel", "2021/03/01", 10000 * mi, 35.0, 35.0 / (10 * usGal), FillKind::Full, "",
              "first fill"},
             {"Refuel", "2021/03/10", 10300 * mi, 36.0, 36.0 / (10 * usGal), FillKind::Full, "",
              "highway, \"long\" trip"},
             {"Refuel", "2021/03/20", 10450 * mi, 14.4, 14.4 / (4 * usGal), FillKind::Partial, "",
              "half tank"},
             {"Refuel", "2021/03/28", 10600 * mi, 22.2, 22.2 / (6 * usGal), FillKind::Full, "", ""},
             {"Refuel", "2021/04/15", 11200 * mi, 33.3, 33.3 / (9 * usGal), FillKind::Missed, "",
              "forgot one"},
         },
         {{7, "“odometer”不是数字：about 11500"},
          {8, "“fuelup_date”不是日期：2021-13-40"},
          {9, "只有 4 列，应有 17 列"}}},
        {"fuelio_export.csv",
         ImportFormat::Fuelio,
         DistanceUnit::Km,
         VolumeUnit::Litre,
         {
             {"Refuel", "2022/05/01", 50000, 300, 7.5, FillKind::Full, "", "城东加油站"},
             {"Refuel", "2022/05/12", 50500, 152, 7.6, FillKind::Partial, "", "半箱"},
             {"Refuel", "2022/05/20", 50900, 240, 7.5, FillKind::Full, "", "满箱"},
             {"Refuel", "2022/06/02", 51600, 228, 7.6, FillKind::Missed, "", ""},
             {"Maintain", "2022/05/15", 50600, 420, 0, FillKind::Full, "Oil change",
              "5W-30, filter"},
             {"DailyCost", "2022/05/16", 0, 15, 0, FillKind::Full, "Parking", ""},
         },
         {{18, "模板或收入，不是费用"}}},
        {"lubelogger_gas.csv",
         ImportFormat::LubeLoggerFuel,
         DistanceUnit::Km,
         VolumeUnit::Litre,
         {
             {"Refuel", "2023/01/05", 30000, 45, 3.6, FillKind::Full, "", "start"},
             {"Refuel", "2023/01/19", 30330, 40.7, 3.7, FillKind::Full, "", ""},
             {"Refuel", "2023/02/02", 30500, 18.5, 3.7, FillKind::Partial, "",
              "topped up a little"},
             {"Refuel", "2023/02/14", 30690, 44.4, 3.7, FillKind::Full, "", ""},
         },
         {{6, "“Date”不是日期：2/30/2023"}}},
        {"lubelogger_service.csv",
         ImportFormat::LubeLoggerService,
         DistanceUnit::Km,
         VolumeUnit::Litre,
         {
             {"Maintain", "2023/03/01", 30800, 89.99, 0, FillKind::Full, "Oil and filter",
              "synthetic, 5 quarts"},
             {"Maintain", "2023/06/12", 33100, 25, 0, FillKind::Full, "Tire rotation", ""},
         },
         {{4, "“Cost”不是数字：n/a"}}},
    };
    for (const SampleCase& c : cases)
        ExpectRecords(ReadImportFile(Sample(c.file)), c);
}

TEST(ImportFormats, UnitsChosenInTheWizardOverrideTheUsualOnes) {
    ImportOptions options;
    options.unitsGiven = true;
    options.distance = DistanceUnit::Mile;
    options.volume = VolumeUnit::UkGallon;
    options.serviceTable = "Repair";
    const ImportPlan gas = ReadImportFile(Sample("lubelogger_gas.csv"), options);
    ASSERT_FALSE(gas.records.empty());
    EXPECT_NEAR(gas.records[0].Value("Miles").toDouble(), 30000 * 1.609344, 0.005);
    EXPECT_NEAR(gas.records[0].Value("Price").toDouble(), 45 / (12.5 * 4.54609), 0.005);
    EXPECT_EQ(gas.notes,
              QStringList({"里程由英里换算为公里（1 英里 = 1.60934 公里）。",
                           "油量由英制加仑换算为升（1 英制加仑 = 4.54609 升），单价按每升计。"}));
    const ImportPlan service = ReadImportFile(Sample("lubelogger_service.csv"), options);
    ASSERT_FALSE(service.records.empty());
    EXPECT_EQ(service.records[0].table, "Repair");
}

TEST(ImportFormats, FilesThatCannotBeTakenSaySoAndHoldNothing) {
    const struct {
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"", "文件是空的，没有可导入的记录。"},
        {"Date,Odometer,FuelConsumed,Cost\n1/1/2023,1,\"2,3\n", "第 2 行的引号没有结束。"},
        {"\xEF\xBB\xBF"
         "Date,Odometer,FuelConsumed,Cost\n1/1/2023,1,2,\xFF\n",
         "文件中有不是 UTF-8 编码的文字。"},
    };
    for (const auto& c : cases) {
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const ImportPlan plan = ReadImportDevice(buffer, "x.csv");
        EXPECT_EQ(plan.error, c.error);
        EXPECT_TRUE(plan.records.empty());
    }
    EXPECT_TRUE(ReadImportFile("/nonexistent/file.csv").error.startsWith("无法打开文件"));
}

TEST(ImportFormats, AFileWithMoreRecordsThanACarKeepsIsRefusedWhole) {
    QByteArray bytes = "Date,Odometer,FuelConsumed,Cost\n";
    for (int i = 0; i <= kMaxImportRecords; ++i)
        bytes += "2023-01-01," + QByteArray::number(i) + ",10,70\n";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const ImportPlan plan = ReadImportDevice(buffer, "big.csv");
    EXPECT_EQ(plan.error, "文件中的记录超过 200000 条，不像一辆车的记录，没有导入。");
    EXPECT_TRUE(plan.records.empty());
}

TEST(ImportFormats, AnyOtherFileIsReadThroughAGuessedMapping) {
    const ImportPlan plan = ReadImportFile(Sample("generic_fuel.csv"));
    ASSERT_TRUE(plan.error.isEmpty());
    EXPECT_EQ(plan.format, ImportFormat::Mapped);
    EXPECT_EQ(plan.headers, QStringList({"日期", "里程", "油量", "单价", "金额", "备注"}));
    ColumnMapping guessed;
    guessed.columns = {0, 1, 4, 3, 2, 5};
    guessed.dateOrder = DateOrder::DayMonthYear;
    guessed.decimalComma = true;
    EXPECT_EQ(plan.mapping, guessed);
    ASSERT_EQ(plan.records.size(), 3u);
    EXPECT_EQ(plan.records[2].Value("DateTimee").toString(), "2023/04/02");
    EXPECT_EQ(plan.records[2].Value("Amount").toDouble(), 306.94);
    EXPECT_EQ(plan.records[2].Value("Price").toDouble(), 7.45);
    EXPECT_EQ(plan.records[2].Value("Mark").toString(), "说明, 带逗号");
    EXPECT_DOUBLE_EQ(plan.records[0].litres, 40.5);
    ASSERT_EQ(plan.skipped.size(), 1u);
    EXPECT_EQ(plan.skipped[0].reason, "“日期”不是日/月/年的日期：31/04/2023");

    // Chosen otherwise: no amount column (price times litres), the rows as
    // daily costs, dates month first.
    ImportOptions options;
    options.mapping = guessed;
    options.mapping->Column(MappedField::Amount) = -1;
    ImportPlan priced = ReadImportFile(Sample("generic_fuel.csv"), options);
    ASSERT_EQ(priced.records.size(), 3u);
    EXPECT_NEAR(priced.records[0].Value("Amount").toDouble(), 40.5 * 7.40, 0.005);
    options.mapping->table = "DailyCost";
    options.mapping->dateOrder = DateOrder::MonthDayYear;
    const ImportPlan costs = ReadImportFile(Sample("generic_fuel.csv"), options);
    ASSERT_EQ(costs.records.size(), 1u) << "only 02/04 reads month first";
    EXPECT_EQ(costs.records[0].table, "DailyCost");
    EXPECT_EQ(costs.records[0].Value("DateTimee").toString(), "2023/02/04");
    EXPECT_EQ(costs.records[0].Value("Content").toString(), "说明, 带逗号");
    EXPECT_EQ(costs.skipped.size(), 3u);
}

TEST(ImportFormats, DateOrderAndDecimalCommaAreDetected) {
    EXPECT_EQ(DetectDateOrder({"2021-03-05", "2021/3/6"}), DateOrder::YearMonthDay);
    EXPECT_EQ(DetectDateOrder({"3/5/2021", "12/31/2021"}), DateOrder::MonthDayYear);
    EXPECT_EQ(DetectDateOrder({"3/5/2021", "31/12/2021"}), DateOrder::DayMonthYear);
    EXPECT_EQ(DetectDateOrder({"05.03.2021", "24.12.21"}), DateOrder::DayMonthYear);
    EXPECT_EQ(DetectDateOrder({"3/5/2021"}), DateOrder::MonthDayYear) << "month first on a tie";
    EXPECT_EQ(DetectDateOrder({"2023年4月2日"}), DateOrder::YearMonthDay);
    EXPECT_TRUE(DetectDecimalComma({"12,5", "1.234,56", "7"}));
    EXPECT_FALSE(DetectDecimalComma({"12.5", "1,234.56", "7"}));
    EXPECT_FALSE(DetectDecimalComma({"1,234", "12.5"}));
    double value = 0;
    EXPECT_TRUE(ParseNumberWith("1.234,56", true, value));
    EXPECT_EQ(value, 1234.56);
    EXPECT_TRUE(ParseNumberWith("1,234.56", false, value));
    EXPECT_EQ(value, 1234.56);
    EXPECT_FALSE(ParseNumberWith("12 abc", false, value));
}

TEST(ImportFormats, DatesAndNumbersAsOtherProgramsWriteThem) {
    const struct {
        QString text;
        QDate date;
    } dates[] = {
        {"2021-03-01", {2021, 3, 1}},
        {"2021-3-1 08:10", {2021, 3, 1}},
        {"2021/03/01", {2021, 3, 1}},
        {"3/20/2021", {2021, 3, 20}},
        {"3/20/21", {2021, 3, 20}},
        {"2021-03-01T10:00:00", {2021, 3, 1}},
        {"2021-13-40", {}},
        {"20/3/2021", {}},
        {"yesterday", {}},
        {"", {}},
        {"1899-01-01", {}},
    };
    for (const auto& d : dates)
        EXPECT_EQ(ParseImportDate(d.text), d.date) << d.text.toStdString();
    const struct {
        QString text;
        bool ok;
        double value;
    } numbers[] = {
        {"12.5", true, 12.5}, {" -3 ", true, -3},  {"", true, 0},     {"1e3", true, 1000},
        {"abc", false, 0},    {"12abc", false, 0}, {"inf", false, 0}, {"1e300", false, 0},
    };
    for (const auto& n : numbers) {
        double value = -1;
        EXPECT_EQ(ParseImportNumber(n.text, value), n.ok) << n.text.toStdString();
        if (n.ok) {
            EXPECT_EQ(value, n.value) << n.text.toStdString();
        }
    }
}

// The refuel page's fuel-use texts of fill-ups with the derived readings.
std::vector<QString> PageFuelUse(const std::vector<FillUp>& fills, double tank, double scale) {
    std::vector<RefuelRowValues> rows;
    for (const FillUp& fill : fills)
        rows.push_back(
            {fill.odometer, 0, 0, fill.before, fill.after, fill.kind == FillKind::Missed});
    std::vector<QString> texts;
    for (const RefuelFigure& figure :
         ComputeRefuelEstimates(rows, {tank, scale}, 0, static_cast<int>(rows.size()), false)
             .fuelUse)
        texts.push_back(RefuelFuelUseText(figure));
    return texts;
}

TEST(FillUpGauges, ThePageEstimateIsTheFullToFullConsumption) {
    const double tank = 50, scale = 10;
    const struct {
        const char* name;
        std::vector<FillUp> fills;
        std::vector<QString> fuelUse;
    } cases[] = {
        {"full fill-ups",
         {{10000, 40, FillKind::Full}, {10500, 40, FillKind::Full}, {10900, 30, FillKind::Full}},
         {"--", "8.00  L", "7.50  L"}},
        // 20 + 36 litres over 700 km: 8.00 on both stretches.
        {"a partial one carried over",
         {{10000, 40, FillKind::Full}, {10300, 20, FillKind::Partial}, {10700, 36, FillKind::Full}},
         {"--", "8.00  L", "8.00  L"}},
        {"two partial ones",
         {{0, 40, FillKind::Full},
          {100, 5, FillKind::Partial},
          {300, 10, FillKind::Partial},
          {500, 25, FillKind::Full}},
         {"--", "8.00  L", "8.00  L", "8.00  L"}},
        // The page shows no figure for a missed one; the chain starts again
        // from it, and a partial one before it is read as full.
        {"a missed one",
         {{0, 40, FillKind::Full}, {900, 30, FillKind::Missed}, {1400, 35, FillKind::Full}},
         {"--", "--", "7.00  L"}},
        {"a partial one before a missed one",
         {{0, 40, FillKind::Full},
          {500, 20, FillKind::Partial},
          {900, 30, FillKind::Missed},
          {1400, 35, FillKind::Full}},
         {"--", "4.00  L", "--", "7.00  L"}},
    };
    for (const auto& c : cases) {
        std::vector<FillUp> fills = c.fills;
        AssignFillUpGauges(fills, tank, scale);
        EXPECT_EQ(PageFuelUse(fills, tank, scale), c.fuelUse) << c.name;
        for (const FillUp& fill : fills)
            if (fill.kind != FillKind::Partial) {
                EXPECT_DOUBLE_EQ(fill.after, scale) << c.name;
                EXPECT_DOUBLE_EQ(fill.before, scale - fill.litres * scale / tank) << c.name;
            }
    }
}

TEST(FillUpGauges, WithoutATankVolumeNothingIsSet) {
    std::vector<FillUp> fills{{0, 40, FillKind::Full}};
    AssignFillUpGauges(fills, 0, 10);
    EXPECT_EQ(fills[0].before, 0);
    EXPECT_EQ(fills[0].after, 0);
}

TEST(FillUpGauges, AnImportPlanGetsItsReadingsInOdometerOrder) {
    // LubeLogger's gas sample: full, full, partial, full, in a 60-litre tank.
    ImportPlan plan = ReadImportFile(Sample("lubelogger_gas.csv"));
    ASSERT_TRUE(plan.NeedsGauges());
    std::reverse(plan.records.begin(), plan.records.end()); // newest first, as some export
    ImportStore::ApplyGauges(plan, 60, 12);
    std::reverse(plan.records.begin(), plan.records.end());
    std::vector<FillUp> fills;
    for (const ImportRecord& record : plan.records)
        fills.push_back({record.Value("Miles").toDouble(), 0, record.fill,
                         record.Value("FuelMeter1").toDouble(),
                         record.Value("FuelMeter2").toDouble()});
    // 11 litres over 330 km, then 5 + 12 litres over 360 km; the readings
    // are stored to two decimals, which moves the figures a little.
    const std::vector<QString> texts = PageFuelUse(fills, 60, 12);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "--");
    const double expected[] = {0, 100.0 * 11 / 330, 100.0 * 17 / 360, 100.0 * 17 / 360};
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(ExtractNumber(texts[i]), expected[i], 0.03) << i;
}

} // namespace
