// Other trackers' files: each sample under tests/data/import read into the
// records it stands for, with units converted, fill-up kinds kept and bad
// rows skipped with their line and reason; the gauge readings derived for
// fill-ups and what the refuel page computes from them.

#include "database/journal_records.h"
#include "journals/refuel_estimates.h"
#include "text/text_helpers.h"
#include "transfer/import_plan.h"
#include "transfer/import_preview.h"
#include "transfer/import_store.h"
#include "transfer/transfer_tables.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace {

// A record's compact values read back as the variant list of its table
// would hold them: the types the store binds, null texts where none was set.
TEST(ImportValuesTest, EveryTableReadsBackAsAVariantList) {
    // For each table, a fresh ImportValues must already hold one value per column, typed as the
    // store binds it: 0.0 for Double, 0 for Integer and a null QString for text. Then each column
    // is set, column 0 twice, and the list must show exactly the last values.
    for (const TransferTable& table : TransferTables()) {
        SCOPED_TRACE(table.table.toStdString());
        ImportValues values(table);
        QVariantList expected;
        for (const TransferColumn& column : table.columns)
            expected << (column.type == FieldType::Double    ? QVariant(0.0)
                         : column.type == FieldType::Integer ? QVariant(0)
                                                             : QVariant(QString()));
        EXPECT_EQ(values.ToList(), expected);
        for (int c = 0; c < static_cast<int>(table.columns.size()); ++c) {
            const FieldType type = table.columns[c].type;
            // Values differ per column (for column 2: 2.25, 2 or "2"), so a value landing in the
            // wrong slot shows up.
            const QVariant value = type == FieldType::Double    ? QVariant(c + 0.25)
                                   : type == FieldType::Integer ? QVariant(c)
                                                                : QVariant(QString::number(c));
            values.Set(c, value);
            expected[c] = value;
        }
        values.Set(0, expected[0]); // set again: one value, the last
        EXPECT_EQ(values.ToList(), expected);
        for (int c = 0; c < static_cast<int>(table.columns.size()); ++c)
            EXPECT_EQ(values.At(c).typeId(), expected[c].typeId()) << c;
    }
}

// TORVO_IMPORT_SAMPLES must expand to a string literal, since QStringLiteral pastes it onto "/" at
// compile time.
QString Sample(const char* name) {
    return QStringLiteral(TORVO_IMPORT_SAMPLES "/") + QString::fromLatin1(name);
}

// One record as the sample should give it. The price and fill kind are checked only for Refuel
// rows, and the content only for the other tables.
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

// A sample file with the format and units it must be recognized as, its records in order, and the
// rows it must skip as (line, reason) pairs.
struct SampleCase {
    const char* file;
    ImportFormat format;
    DistanceUnit distance;
    VolumeUnit volume;
    std::vector<Expected> records;
    std::vector<std::pair<int, QString>> skipped;
};

// Stops at a plan error, since its records would then be empty. Otherwise it compares field by
// field, numbers to within 0.005, and then the skipped rows in file order.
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
            // The fill kind is also kept as its marker text in Reserved1, so the store's column
            // carries it.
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
    // Kilometres per mile and litres per US gallon. The Fuelly sample is in miles and gallons, so
    // its first fill-up of 10000 miles must read 16093.44 km and its price 35 / 37.854 ≈ 0.925 per
    // litre, while the amount stays as written.
    const double mi = 1.609344, usGal = 3.785411784;
    // The Fuelio sample yields refuel, maintenance and daily-cost records from one file, with the
    // refuel ones listed first. Its price of 7.5 with an amount of 300 stands for 40 litres. Each
    // skipped row is named by its physical line, header included.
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
             {"Refuel", "2022/05/01", 50000, 300, 7.5, FillKind::Full, "", "加油站：城东加油站"},
             {"Refuel", "2022/05/12", 50500, 152, 7.6, FillKind::Partial, "", "半箱"},
             {"Refuel", "2022/05/20", 50900, 240, 7.5, FillKind::Full, "", "满箱"},
             {"Refuel", "2022/06/02", 51600, 228, 7.6, FillKind::Missed, "", ""},
             {"Maintain", "2022/05/15", 50600, 420, 0, FillKind::Full, "Oil change",
              "5W-30, filter；类别：Service"},
             {"DailyCost", "2022/05/16", 0, 15, 0, FillKind::Full, "Parking", "类别：Parking"},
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
              "synthetic, 5 quarts；标签：service"},
             {"Maintain", "2023/06/12", 33100, 25, 0, FillKind::Full, "Tire rotation", ""},
         },
         {{4, "“Cost”不是金额：n/a"}}},
    };
    // The samples of US trackers write dates month first; the service
    // sample alone does not show it.
    ImportOptions options;
    // With month first, "2/30/2023" names a day February lacks, which is why that LubeLogger row
    // is skipped.
    options.dateOrder = DateOrder::MonthDayYear;
    for (const SampleCase& c : cases)
        ExpectRecords(ReadImportFile(Sample(c.file), options), c);
}

// With unitsGiven, the wizard's units replace those the format usually implies. The gas sample's
// 30000 is read as miles, 48280.32 km. Its first 45 paid for 12.5 units, now counted as UK
// gallons, 56.83 litres, about 0.79 per litre.
TEST(ImportFormats, UnitsChosenInTheWizardOverrideTheUsualOnes) {
    ImportOptions options;
    options.unitsGiven = true;
    options.distance = DistanceUnit::Mile;
    options.volume = VolumeUnit::UkGallon;
    options.serviceTable = "Repair";
    options.dateOrder = DateOrder::MonthDayYear;
    const ImportPlan gas = ReadImportFile(Sample("lubelogger_gas.csv"), options);
    ASSERT_FALSE(gas.records.empty());
    EXPECT_NEAR(gas.records[0].Value("Miles").toDouble(), 30000 * 1.609344, 0.005);
    EXPECT_NEAR(gas.records[0].Value("Price").toDouble(), 45 / (12.5 * 4.54609), 0.005);
    // The notes name the unread column and then each conversion with its factor, in that order.
    EXPECT_EQ(
        gas.notes,
        QStringList({"不导入的列：FuelEconomy。", "里程由英里换算为公里（1 英里 = 1.60934 公里）。",
                     "油量由英制加仑换算为升（1 英制加仑 = 4.54609 升），单价按每升计。"}));
    // serviceTable sends the service sample's rows to the Repair journal instead of the
    // maintenance one.
    const ImportPlan service = ReadImportFile(Sample("lubelogger_service.csv"), options);
    ASSERT_FALSE(service.records.empty());
    EXPECT_EQ(service.records[0].table, "Repair");
}

// A file that cannot be read at all gives an error and no records, even when rows before the
// failing point were readable.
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
    // A path that cannot be opened reports the open failure; only the start of the message is
    // compared.
    EXPECT_TRUE(ReadImportFile("/nonexistent/file.csv").error.startsWith("无法打开文件"));
}

TEST(ImportFormats, AFileWithMoreRecordsThanACarKeepsIsRefusedWhole) {
    QByteArray bytes = "Date,Odometer,FuelConsumed,Cost\n";
    // The loop runs kMaxImportRecords + 1 times, one record over the limit, and the plan must drop
    // all of them rather than keep the first part.
    for (int i = 0; i <= kMaxImportRecords; ++i)
        bytes += "2023-01-01," + QByteArray::number(i) + ",10,70\n";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const ImportPlan plan = ReadImportDevice(buffer, "big.csv");
    EXPECT_EQ(plan.error, "文件中的记录超过 200000 条，不像一辆车的记录，没有导入。");
    EXPECT_TRUE(plan.records.empty());
}

// A file in no known tracker's format gets a mapping guessed from its headers and values.
// Day-first dates and decimal commas are found from the rows, and unmapped fields hold -1.
TEST(ImportFormats, AnyOtherFileIsReadThroughAGuessedMapping) {
    const ImportPlan plan = ReadImportFile(Sample("generic_fuel.csv"));
    ASSERT_TRUE(plan.error.isEmpty());
    EXPECT_EQ(plan.format, ImportFormat::Mapped);
    EXPECT_EQ(plan.headers, QStringList({"日期", "里程", "油量", "单价", "金额", "备注"}));
    ColumnMapping guessed;
    guessed.columns = {0, 1, 4, 3, 2, 5, -1, -1, -1, -1};
    guessed.dateOrder = DateOrder::DayMonthYear;
    guessed.decimalComma = true;
    EXPECT_EQ(plan.mapping, guessed);
    ASSERT_EQ(plan.records.size(), 3u);
    // Read day first, the sample's "02/04" is 2 April. 31/04/2023 names an April day that does not
    // exist, so that is the row skipped.
    EXPECT_EQ(plan.records[2].Value("DateTimee").toString(), "2023/04/02");
    // Exact equality holds because the decimal-comma text must parse to the same double as the
    // literal.
    EXPECT_EQ(plan.records[2].Value("Amount").toDouble(), 306.94);
    EXPECT_NEAR(plan.records[2].Value("Price").toDouble(), 7.45, 1e-9);
    EXPECT_EQ(plan.records[2].Value("Mark").toString(), "说明, 带逗号");
    EXPECT_DOUBLE_EQ(plan.records[0].litres, 40.5);
    ASSERT_EQ(plan.skipped.size(), 1u);
    EXPECT_EQ(plan.skipped[0].reason, "“日期”不是日/月/年的日期：31/04/2023");

    // Chosen otherwise: no amount column (price times litres), the rows as
    // daily costs, dates month first.
    ImportOptions options;
    // A mapping given in the options replaces the guessed one; here only Amount is changed, to
    // unmapped.
    options.mapping = guessed;
    options.mapping->Column(MappedField::Amount) = -1;
    ImportPlan priced = ReadImportFile(Sample("generic_fuel.csv"), options);
    ASSERT_EQ(priced.records.size(), 3u);
    // With no amount column, the amount is price times litres: 40.5 × 7.40 = 299.70.
    EXPECT_NEAR(priced.records[0].Value("Amount").toDouble(), 40.5 * 7.40, 0.005);
    options.mapping->table = "DailyCost";
    // Read month first, only 02/04 gives a valid date, 4 February; the other three of the four
    // data rows are skipped.
    options.mapping->dateOrder = DateOrder::MonthDayYear;
    const ImportPlan costs = ReadImportFile(Sample("generic_fuel.csv"), options);
    ASSERT_EQ(costs.records.size(), 1u) << "only 02/04 reads month first";
    EXPECT_EQ(costs.records[0].table, "DailyCost");
    EXPECT_EQ(costs.records[0].Value("DateTimee").toString(), "2023/02/04");
    // In the daily-cost journal, the remark column's text lands in Content.
    EXPECT_EQ(costs.records[0].Value("Content").toString(), "说明, 带逗号");
    EXPECT_EQ(costs.skipped.size(), 3u);
}

// LubeLogger writes an electric car's charges as fuel records whose fuel
// consumed is kWh. Where they go follows the car's energy type: the
// charging journal for an electric car, a choice for a plug-in hybrid or a
// range extender, the refuel journal as ever for a fuel car.
TEST(ImportFormats, ALubeLoggerFileOfAnElectricCarGoesWhereTheCarKeepsIt) {
    // When the chosen journal is not among the car's choices, as Charge for a Hybrid or Refuel for
    // an Electric car, the first choice is used; with none chosen, the first choice is used as
    // well.
    const struct {
        EnergyType type;
        QString chosen;
        QStringList choices;
        QString table;
    } cases[] = {
        {EnergyType::Fuel, "", {"Refuel"}, "Refuel"},
        {EnergyType::Hybrid, "Charge", {"Refuel"}, "Refuel"},
        {EnergyType::Electric, "", {"Charge"}, "Charge"},
        {EnergyType::Electric, "Refuel", {"Charge"}, "Charge"},
        {EnergyType::PlugInHybrid, "", {"Refuel", "Charge"}, "Refuel"},
        {EnergyType::PlugInHybrid, "Charge", {"Refuel", "Charge"}, "Charge"},
        {EnergyType::RangeExtender, "Charge", {"Refuel", "Charge"}, "Charge"},
    };
    for (const auto& c : cases) {
        const std::string where =
            EnergyTypeText(c.type).toStdString() + " " + c.chosen.toStdString();
        ImportOptions options;
        // FuelRecordTables gives the journals the energy type allows, and the plan's
        // JournalChoices must echo them.
        options.fuelTables = FuelRecordTables(c.type);
        options.fuelTable = c.chosen;
        const ImportPlan plan = ReadImportFile(Sample("lubelogger_ev_fuel.csv"), options);
        ASSERT_TRUE(plan.error.isEmpty()) << where;
        EXPECT_EQ(plan.format, ImportFormat::LubeLoggerFuel) << where;
        EXPECT_EQ(plan.JournalChoices(), c.choices) << where;
        ASSERT_EQ(plan.records.size(), 6u) << where;
        EXPECT_EQ(plan.records.front().table, c.table) << where;
        // kWh need no volume unit; the distance is still asked.
        EXPECT_TRUE(plan.unitsOpen) << where;
        // The volume question stays open only when the records go to Refuel, and only refuel
        // records need gauge readings.
        EXPECT_EQ(plan.unitsOpenVolume, c.table == "Refuel") << where;
        EXPECT_EQ(plan.NeedsGauges(), c.table == "Refuel") << where;
    }
}

TEST(ImportFormats, AnElectricCarsChargesKeepKWhMoneyAndTheirKind) {
    ImportOptions options;
    options.fuelTables = FuelRecordTables(EnergyType::Electric);
    options.unitsGiven = true;
    const ImportPlan plan = ReadImportFile(Sample("lubelogger_ev_fuel.csv"), options);
    ASSERT_TRUE(plan.error.isEmpty()) << plan.error.toStdString();
    // No order was given, so month first must be detected from the file; value_or makes an unset
    // order fail the check.
    EXPECT_EQ(plan.dateOrder.value_or(DateOrder::YearMonthDay), DateOrder::MonthDayYear);
    EXPECT_TRUE(plan.skipped.empty());
    EXPECT_EQ(plan.notes,
              QStringList({"不导入的列：FuelEconomy。",
                           "日期按月/日/年读（第 4 行的“1/18/2025”月在前）。",
                           "里程按公里读入，不换算；数量按千瓦时(kWh)读作充电量，单价为总金额 ÷ "
                           "充电量。"}));
    // Price is amount ÷ kWh: 38.42 / 45.2 = 0.85 and 31.92 / 22.8 = 1.4, and the free charge with
    // amount 0 gets price 0. The third and fifth records carry non-empty kind markers, the rest
    // the empty one. Remarks join the notes, extra fields and tags with a full-width semicolon.
    const struct {
        QString date;
        double km, kwh, amount, price;
        QString marker, mark;
    } expected[] = {
        {"2025/01/05", 12040, 45.2, 38.42, 0.85, "", "Home wallbox overnight；标签：home"},
        {"2025/01/12", 12310, 41.6, 35.36, 0.85, "", "标签：home"},
        {"2025/01/18", 12502, 22.8, 31.92, 1.4, "未加满",
         "Fast charger, mall car park；Station：Star Charge；标签：fast"},
        {"2025/01/25", 12780, 36.5, 31.03, 0.85, "", "标签：home"},
        {"2025/02/03", 13190, 60.1, 0, 0, "漏记前次",
         "Free charging at work；Station：Office；标签：work"},
        {"2025/02/09", 13420, 35, 29.75, 0.85, "", "标签：home"},
    };
    ASSERT_EQ(plan.records.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ImportRecord& got = plan.records[i];
        EXPECT_EQ(got.table, "Charge") << i;
        EXPECT_EQ(got.Value("DateTimee").toString(), expected[i].date) << i;
        EXPECT_EQ(got.Value("Miles").toDouble(), expected[i].km) << i;
        EXPECT_EQ(got.Value("KWh").toDouble(), expected[i].kwh) << i;
        EXPECT_EQ(got.Value("Amount").toDouble(), expected[i].amount) << i;
        EXPECT_EQ(got.Value("Price").toDouble(), expected[i].price) << i;
        EXPECT_EQ(got.Value("Reserved1").toString(), expected[i].marker) << i;
        EXPECT_EQ(got.Value("Mark").toString(), expected[i].mark) << i;
        EXPECT_EQ(got.Value("SocAfter").toDouble(), 0) << "LubeLogger writes no levels";
    }
    // The preview's quantity column shows kWh, the state the kind.
    const QStringList row = ImportPreviewRow(plan.records[2]);
    EXPECT_EQ(row[1], "充电记录");
    EXPECT_EQ(row[6], "22.80 kWh");
    EXPECT_EQ(row[8], "未加满");

    // In miles, the odometer is converted and the kWh stay.
    options.distance = DistanceUnit::Mile;
    const ImportPlan miles = ReadImportFile(Sample("lubelogger_ev_fuel.csv"), options);
    ASSERT_EQ(miles.records.size(), 6u);
    EXPECT_NEAR(miles.records[0].Value("Miles").toDouble(), 12040 * 1.609344, 0.005);
    EXPECT_EQ(miles.records[0].Value("KWh").toDouble(), 45.2);
}

// Any other file's columns for the charging journal: kWh, money and price
// (any two give the third), the battery levels and the way of charging.
TEST(ImportFormats, AnyOtherFileOfChargesFillsTheChargingJournal) {
    // The header names decide the journal: the kWh and battery-level columns make the guess
    // Charge, with each of the ten fields mapped to a column or -1.
    QByteArray bytes = "日期,里程表,充电量(kWh),总金额,单价,充前电量(%),充后电量(%),充电方式,备注\n"
                       "2024-06-01,5000,40,32,,20,85,快充,服务区\n"
                       "2024-06-05,5300,,18,0.6,30,80,家充,\n"
                       "2024-06-09,5600,25,,1.2,40,90,慢充,\n"
                       "2024-06-12,5900,20,0,,35,120,快充,坏的电量\n";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const ImportPlan plan = ReadImportDevice(buffer, "charges.csv");
    ASSERT_TRUE(plan.error.isEmpty()) << plan.error.toStdString();
    EXPECT_EQ(plan.format, ImportFormat::Mapped);
    EXPECT_EQ(plan.mapping.table, "Charge");
    ColumnMapping guessed;
    guessed.table = "Charge";
    guessed.columns = {0, 1, 3, 4, -1, 8, 2, 5, 6, 7};
    EXPECT_EQ(plan.mapping, guessed);
    // Any two of kWh, amount and price give the third: row 2 gets 18 ÷ 0.6 = 30 kWh, and row 3
    // gets 25 × 1.2 = 30 in money.
    const struct {
        double kwh, amount, price, before, after;
        QString mode, mark;
    } expected[] = {
        {40, 32, 0.8, 20, 85, "快充", "服务区"},
        {30, 18, 0.6, 30, 80, "家充", ""},
        {25, 30, 1.2, 40, 90, "慢充", ""},
    };
    ASSERT_EQ(plan.records.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ImportRecord& got = plan.records[i];
        EXPECT_EQ(got.table, "Charge");
        EXPECT_EQ(got.Value("KWh").toDouble(), expected[i].kwh) << i;
        EXPECT_EQ(got.Value("Amount").toDouble(), expected[i].amount) << i;
        EXPECT_EQ(got.Value("Price").toDouble(), expected[i].price) << i;
        EXPECT_EQ(got.Value("SocBefore").toDouble(), expected[i].before) << i;
        EXPECT_EQ(got.Value("SocAfter").toDouble(), expected[i].after) << i;
        EXPECT_EQ(got.Value("ChargeMode").toString(), expected[i].mode) << i;
        EXPECT_EQ(got.Value("Mark").toString(), expected[i].mark) << i;
    }
    ASSERT_EQ(plan.skipped.size(), 1u);
    EXPECT_EQ(plan.skipped[0].line, 5);
    EXPECT_EQ(plan.skipped[0].reason, "“充后电量(%)”应在 0 到 100 之间：120");
}

TEST(ImportFormats, DateOrderAndDecimalCommaAreDetected) {
    // Year first is known from the leading four-digit year.
    EXPECT_EQ(DetectDateOrder({"2021-03-05", "2021/3/6"}), DateOrder::YearMonthDay);
    // 12/31 can only be month first, since no month is 31; 31/12 can only be day first.
    EXPECT_EQ(DetectDateOrder({"3/5/2021", "12/31/2021"}), DateOrder::MonthDayYear);
    EXPECT_EQ(DetectDateOrder({"3/5/2021", "31/12/2021"}), DateOrder::DayMonthYear);
    EXPECT_EQ(DetectDateOrder({"05.03.2021", "24.12.21"}), DateOrder::DayMonthYear);
    // With neither part above 12 nothing decides the order, and the tie goes to month first.
    EXPECT_EQ(DetectDateOrder({"3/5/2021"}), DateOrder::MonthDayYear) << "month first on a tie";
    EXPECT_EQ(DetectDateOrder({"2023年4月2日"}), DateOrder::YearMonthDay);
    // "12,5" and "1.234,56" show a comma as the decimal mark. "1,234" alone could be a thousands
    // group, and "12.5" settles it for the dot.
    EXPECT_TRUE(DetectDecimalComma({"12,5", "1.234,56", "7"}));
    EXPECT_FALSE(DetectDecimalComma({"12.5", "1,234.56", "7"}));
    EXPECT_FALSE(DetectDecimalComma({"1,234", "12.5"}));
    double value = 0;
    // The flag says which mark is decimal; the other mark is taken as a group separator.
    EXPECT_TRUE(ParseNumberWith("1.234,56", true, value));
    EXPECT_EQ(value, 1234.56);
    EXPECT_TRUE(ParseNumberWith("1,234.56", false, value));
    EXPECT_EQ(value, 1234.56);
    // Trailing text makes the whole number fail.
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
    // All are parsed month first. A trailing time or T part is dropped, and a two-digit year 21
    // reads as 2021. Month 13, month 20, words, empty text and a year as early as 1899 give an
    // invalid date.
    for (const auto& d : dates)
        EXPECT_EQ(ParseImportDate(d.text, DateOrder::MonthDayYear), d.date) << d.text.toStdString();
    const struct {
        QString text;
        bool ok;
        double value;
    } numbers[] = {
        {"12.5", true, 12.5}, {" -3 ", true, -3},  {"", true, 0},     {"1e3", true, 1000},
        {"abc", false, 0},    {"12abc", false, 0}, {"inf", false, 0}, {"1e300", false, 0},
    };
    // Empty text counts as 0 and succeeds, while infinity, 1e300 and letters after the number
    // fail. value starts at -1 so a success that left it untouched would show.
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
    // Each fill-up becomes a page row of its odometer, two zero fields, its before and after
    // readings, and whether it was missed. The estimates run over all rows with the tank volume
    // and gauge scale, and each fuel-use figure's text is kept.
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
    // With a 50 L tank, 40 L over 500 km is 8.00 and 30 L over 400 km is 7.50. Two partials, 5 +
    // 10 + 25 L over 500 km, give 8.00 on each stretch. After a missed one, 35 L over 500 km is
    // 7.00, and a partial read as full gives 20 L over 500 km, 4.00.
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
                // Each non-partial fill-up ends full and starts its litres below that: 40 L in a
                // 50 L tank on a scale of 10 gives 10 − 8 = 2. Partial readings are left
                // unchecked.
                EXPECT_DOUBLE_EQ(fill.after, scale) << c.name;
                EXPECT_DOUBLE_EQ(fill.before, scale - fill.litres * scale / tank) << c.name;
            }
    }
}

TEST(FillUpGauges, WithoutATankVolumeNothingIsSet) {
    std::vector<FillUp> fills{{0, 40, FillKind::Full}};
    // A tank volume of 0 leaves both readings at 0.
    AssignFillUpGauges(fills, 0, 10);
    EXPECT_EQ(fills[0].before, 0);
    EXPECT_EQ(fills[0].after, 0);
}

TEST(FillUpGauges, AnImportPlanGetsItsReadingsInOdometerOrder) {
    // LubeLogger's gas sample: full, full, partial, full, in a 60-litre tank.
    ImportPlan plan = ReadImportFile(Sample("lubelogger_gas.csv"));
    ASSERT_TRUE(plan.NeedsGauges());
    // The records are reversed before and after, so ApplyGauges must order them by odometer
    // itself; the page estimate needs them back in odometer order.
    std::reverse(plan.records.begin(), plan.records.end()); // newest first, as some export
    ImportStore::ApplyGauges(plan, 60, 12);
    std::reverse(plan.records.begin(), plan.records.end());
    std::vector<FillUp> fills;
    // FuelMeter1 holds the reading before the fill-up and FuelMeter2 the one after. The litres are
    // left 0 because the page figures come from the readings.
    for (const ImportRecord& record : plan.records)
        fills.push_back({record.Value("Miles").toDouble(), 0, record.fill,
                         record.Value("FuelMeter1").toDouble(),
                         record.Value("FuelMeter2").toDouble()});
    // 11 litres over 330 km, then 5 + 12 litres over 360 km; the readings
    // are stored to two decimals, which moves the figures a little.
    const std::vector<QString> texts = PageFuelUse(fills, 60, 12);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "--");
    // Expected figures in litres per 100 km are 1100/330 ≈ 3.33 and 1700/360 ≈ 4.72, with the
    // partial carrying over into the next stretch. The 0.03 allowance absorbs the two-decimal
    // rounding.
    const double expected[] = {0, 100.0 * 11 / 330, 100.0 * 17 / 360, 100.0 * 17 / 360};
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(ExtractNumber(texts[i]), expected[i], 0.03) << i;
}

} // namespace

namespace {

// Takes the bytes by value because the buffer needs a modifiable array that lives through the
// read.
ImportPlan ReadBytes(QByteArray bytes, const ImportOptions& options = {},
                     const QString& name = "x.csv") {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadImportDevice(buffer, name, options);
}

} // namespace

// Currency symbols and codes may stand before or after the number, a minus before or after the
// symbol, and parentheses mean negative. With both marks present, "1.234,50" reads without the
// flag; a lone "12,5" needs decimalComma set, and "1 234,5" uses a space as group. Doubled symbols
// or signs, words and a minus before parentheses fail.
TEST(ImportMoney, CurrencyGroupsAndNegativesAsTrackersWriteThem) {
    const struct {
        QString text;
        bool ok;
        double value;
        bool decimalComma = false;
    } cases[] = {
        {"$89.90", true, 89.90},
        {"$1,234.50", true, 1234.50},
        {"-$5.00", true, -5},
        {"$-5.00", true, -5},
        {"($1,234.50)", true, -1234.50},
        {"1.234,50 €", true, 1234.50},
        {"12,50 €", true, 12.50, true},
        {"£ 7.20", true, 7.20},
        {"¥300", true, 300},
        {"￥ 300.5", true, 300.5},
        {"100 zł", true, 100},
        {"250 kr", true, 250},
        {"USD 12.00", true, 12},
        {"12 CNY", true, 12},
        {"1 234,5", true, 1234.5, true},
        {"", true, 0},
        {"n/a", false, 0},
        {"12,5", false, 0},
        {"$$5", false, 0},
        {"5 apples", false, 0},
        {"-(5)", false, 0},
        {"--5", false, 0},
    };
    for (const auto& c : cases) {
        double value = -1;
        EXPECT_EQ(ParseImportMoney(c.text, value, c.decimalComma), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text.toStdString();
        }
    }
    // A LubeLogger cost file as it writes currency.
    const ImportPlan plan =
        ReadBytes("Date,Odometer,Description,Notes,Cost,Tags\n"
                  "2025-01-05,30800,Oil,,$89.90,\n2025-02-05,31800,Brakes,,\"$1,234.50\",\n");
    ASSERT_EQ(plan.records.size(), 2u);
    EXPECT_TRUE(plan.skipped.empty());
    // The second cost is quoted in the file because its group comma would otherwise split the
    // field.
    EXPECT_DOUBLE_EQ(plan.records[1].Value("Amount").toDouble(), 1234.50);
}

TEST(ImportUnits, FuellyHeadersNameTheirUnits) {
    const struct {
        QByteArray header;
        DistanceUnit distance;
        VolumeUnit volume;
        bool open;
    } cases[] = {
        {"car_name,model,mpg,odometer,miles,gallons,price,fuelup_date,notes", DistanceUnit::Mile,
         VolumeUnit::UsGallon, false},
        {"car_name,model,l/100km,odometer,km,litres,price,fuelup_date,notes", DistanceUnit::Km,
         VolumeUnit::Litre, false},
        {"car_name,model,km/l,odometer,km,litres,price,fuelup_date,notes", DistanceUnit::Km,
         VolumeUnit::Litre, false},
        {"car_name,model,mpg,odometer,miles,litres,price,fuelup_date,notes", DistanceUnit::Mile,
         VolumeUnit::Litre, false},
        {"car_name,model,l/100km,odometer,km,liters,price,fuelup_date,notes", DistanceUnit::Km,
         VolumeUnit::Litre, false},
        {"car_name,model,odometer,gallons,price,fuelup_date,notes", DistanceUnit::Mile,
         VolumeUnit::UsGallon, true},
    };
    for (const auto& c : cases) {
        // The same data row follows each header, so only the unit words in the header can change
        // the result.
        const ImportPlan plan = ReadBytes(c.header + "\nCar,M,0,51950,0,39,1.899,2025-03-01,x\n");
        ASSERT_TRUE(plan.error.isEmpty()) << c.header.toStdString();
        EXPECT_EQ(plan.format, ImportFormat::Fuelly);
        EXPECT_EQ(plan.unitsOpen, c.open) << c.header.toStdString();
        // With no header naming a unit, the units stay open and are not compared.
        if (c.open)
            continue;
        EXPECT_EQ(plan.distance, c.distance) << c.header.toStdString();
        EXPECT_EQ(plan.volume, c.volume) << c.header.toStdString();
    }
    // The metric file of the fault: 51,950 km and 39 L, not miles and gallons.
    const ImportPlan metric = ReadBytes("car_name,model,l/100km,odometer,km,litres,price,"
                                        "fuelup_date,notes\nCar,M,7.1,51950,550,39,1.899,"
                                        "2025-03-01,\n");
    // With header units l/100km, km and litres, 51950 stays kilometres and 39 stays litres, with
    // no mile or gallon conversion.
    ASSERT_EQ(metric.records.size(), 1u);
    EXPECT_DOUBLE_EQ(metric.records[0].Value("Miles").toDouble(), 51950);
    EXPECT_DOUBLE_EQ(metric.records[0].litres, 39);
    // LubeLogger states none: its units stay open until chosen.
    const QByteArray gas = "Date,Odometer,FuelConsumed,Cost\n2025-01-01,1000,10,20\n";
    // The LubeLogger gas header names no unit, so the plan leaves the units open.
    EXPECT_TRUE(ReadBytes(gas).unitsOpen);
    ImportOptions chosen;
    chosen.unitsGiven = true;
    chosen.distance = DistanceUnit::Mile;
    // unitsGiven closes the question, and 1000 miles become 1609.344 km.
    const ImportPlan miles = ReadBytes(gas, chosen);
    EXPECT_FALSE(miles.unitsOpen);
    EXPECT_NEAR(miles.records[0].Value("Miles").toDouble(), 1000 * kKmPerMile, 0.005);
}

TEST(ImportDates, TheOrderOfDayAndMonthIsFoundFromTheWholeFile) {
    const QByteArray header = "Date,Odometer,Description,Notes,Cost\n";
    // 05/02 and 03/03 read either way, so a later row's 19 decides day first for the whole file,
    // and the earlier rows are read with it. Equal day and month read alike and report year first.
    // Two ambiguous rows, or rows demanding opposite orders, leave the order unset.
    const struct {
        const char* name;
        QByteArray rows;
        std::optional<DateOrder> order; // unset: the file leaves it open
        std::vector<QString> dates;
        std::vector<int> skippedLines;
    } cases[] = {
        {"day first, decided on a later row",
         "05/02/2025,1,a,,1\n03/03/2025,2,b,,1\n19/02/2025,3,c,,1\n",
         DateOrder::DayMonthYear,
         {"2025/02/05", "2025/03/03", "2025/02/19"},
         {}},
        {"month first",
         "05/02/2025,1,a,,1\n02/19/2025,2,b,,1\n",
         DateOrder::MonthDayYear,
         {"2025/05/02", "2025/02/19"},
         {}},
        {"dots, day first",
         "05.02.2025,1,a,,1\n24.12.2025,2,b,,1\n",
         DateOrder::DayMonthYear,
         {"2025/02/05", "2025/12/24"},
         {}},
        {"year first needs no order",
         "2025-02-05,1,a,,1\n2025/12/24,2,b,,1\n",
         DateOrder::YearMonthDay,
         {"2025/02/05", "2025/12/24"},
         {}},
        {"same day and month reads one way",
         "03/03/2025,1,a,,1\n",
         DateOrder::YearMonthDay,
         {"2025/03/03"},
         {}},
        {"undecidable", "05/02/2025,1,a,,1\n06/03/2025,2,b,,1\n", std::nullopt, {}, {}},
        {"contradicting rows", "19/02/2025,1,a,,1\n02/19/2025,2,b,,1\n", std::nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        const ImportPlan plan = ReadBytes(header + c.rows);
        ASSERT_TRUE(plan.error.isEmpty()) << c.name;
        EXPECT_EQ(plan.dateOrder, c.order) << c.name;
        EXPECT_EQ(plan.DateOrderOpen(), !c.order.has_value()) << c.name;
        // With the order left open, the records are not compared.
        if (!c.order)
            continue;
        std::vector<QString> dates;
        for (const ImportRecord& record : plan.records)
            dates.push_back(record.Value("DateTimee").toString());
        EXPECT_EQ(dates, c.dates) << c.name;
    }
    // Chosen: a date that does not read that way skips its row, never read
    // the other way.
    ImportOptions options;
    options.dateOrder = DateOrder::DayMonthYear;
    const ImportPlan chosen =
        ReadBytes(header + "19/02/2025,1,a,,1\n02/19/2025,2,b,,1\n05/02/2025,3,c,,1\n", options);
    ASSERT_EQ(chosen.records.size(), 2u);
    EXPECT_EQ(chosen.records[1].Value("DateTimee").toString(), "2025/02/05");
    ASSERT_EQ(chosen.skipped.size(), 1u);
    EXPECT_EQ(chosen.skipped[0].line, 3);
    EXPECT_EQ(chosen.skipped[0].reason, "“02/19/2025”不能按日/月/年读成日期");
}

TEST(ImportPrecision, ThePageShowsTheLitresAndMoneyOfTheFile) {
    const struct {
        double litres;
        double money;
    } cases[] = {{37.366, 271.28}, {39, 74.06},     {0.75, 1.2},
                 {62.004, 499.99}, {12.345, 99.99}, {45.678, 3.33}};
    // The store keeps amount and price. The litres the page shows are derived back from them and
    // must round to the file's litres at two decimals, for example 0.75 L for a cost of 1.2.
    for (const auto& c : cases) {
        const QByteArray row = "2025-01-01,1000," + QByteArray::number(c.litres) + "," +
                               QByteArray::number(c.money) + "\n";
        // unitsGiven with the default units keeps the units from staying open.
        ImportOptions km;
        km.unitsGiven = true;
        const ImportPlan plan = ReadBytes("Date,Odometer,FuelConsumed,Cost\n" + row, km);
        ASSERT_EQ(plan.records.size(), 1u);
        const double amount = plan.records[0].Value("Amount").toDouble();
        const double price = plan.records[0].Value("Price").toDouble();
        EXPECT_EQ(FormatNumber(RefuelLitres(amount, price), 2), FormatNumber(c.litres, 2))
            << c.litres;
        EXPECT_EQ(FormatNumber(amount, 2), FormatNumber(c.money, 2));
        // The preview shows what the page will.
        EXPECT_EQ(ImportPreviewRow(plan.records[0])[6], FormatNumber(c.litres, 2));
    }
}

// The separator comes from the header: a comma, a semicolon with a decimal comma in the data, or a
// tab. A semicolon inside a quoted header field does not count, so the last case stays
// comma-separated and its records are not checked.
TEST(ImportText, SeparatorsAndFilesThatAreNoText) {
    const struct {
        QByteArray bytes;
        QChar separator;
        double amount;
    } cases[] = {
        {"Date,Odometer,FuelConsumed,Cost\n2025-01-01,1000,10,20.5\n", ',', 20.5},
        {"Date;Odometer;FuelConsumed;Cost\n2025-01-01;1000;10;20,5\n", ';', 20.5},
        {"Date\tOdometer\tFuelConsumed\tCost\n2025-01-01\t1000\t10\t20.5\n", '\t', 20.5},
        {"\"Date;x\",Odometer,FuelConsumed,Cost\n2025-01-01,1000,10,20.5\n", ',', 0},
    };
    for (const auto& c : cases) {
        const ImportPlan plan = ReadBytes(c.bytes);
        EXPECT_EQ(plan.separator, c.separator) << c.bytes.toStdString();
        if (c.amount > 0) {
            ASSERT_EQ(plan.records.size(), 1u) << c.bytes.toStdString();
            EXPECT_DOUBLE_EQ(plan.records[0].Value("Amount").toDouble(), c.amount);
        }
    }
    // One MiB of bytes from a linear congruential step, each byte being the top byte of the state;
    // the fixed seed makes the run repeat exactly.
    QByteArray junk(1 << 20, '\0');
    quint32 seed = 30;
    for (char& byte : junk) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<char>(seed >> 24);
    }
    const ImportPlan plan = ReadBytes(junk);
    // Such data is refused as not text, with no rows counted.
    EXPECT_EQ(plan.error, "这不是文本文件（CSV 文件是文字），无法导入。");
    EXPECT_EQ(plan.rows, 0);
}

TEST(ImportKept, StationsTagsShopsAndExtraFieldsGoIntoTheRecords) {
    const ImportPlan fuelio = ReadImportFile(Sample("fuelio_export.csv"));
    ASSERT_EQ(fuelio.records.size(), 6u);
    // Fuelio's station goes to the remark with a label, and the service row's notes and category
    // are joined with a full-width semicolon.
    EXPECT_EQ(fuelio.records[0].Value("Mark").toString(), "加油站：城东加油站");
    EXPECT_EQ(fuelio.records[4].Value("Mark").toString(), "5W-30, filter；类别：Service");
    // The notes list the refuel section's column that is not imported.
    EXPECT_TRUE(fuelio.notes.join("\n").contains("加油记录部分不导入的列：l/100km (optional)"));

    const ImportPlan service =
        ReadBytes("Date,Odometer,Description,Notes,Cost,Tags,extrafield_Shop,extrafield_Warranty\n"
                  "2025-01-05,30800,Oil,\tindented note,89.90,service,Quick Lube,2 years\n");
    ASSERT_EQ(service.records.size(), 1u);
    // An extrafield_ column named Shop fills Provider. Other extrafield_ columns go to the remark
    // by name without the prefix, after the notes and before the tags, and the notes keep their
    // leading tab.
    EXPECT_EQ(service.records[0].Value("Provider").toString(), "Quick Lube");
    EXPECT_EQ(service.records[0].Value("Mark").toString(),
              "\tindented note；Warranty：2 years；标签：service");

    ImportOptions daily;
    daily.serviceTable = "DailyCost"; // no provider column: the shop goes to the remark
    const ImportPlan costs =
        ReadBytes("Date,Odometer,Description,Notes,Cost,Shop\n2025-01-05,1,Wash,,5,Suds\n", daily);
    ASSERT_EQ(costs.records.size(), 1u);
    // DailyCost has no provider column, so the shop joins the remark with a label.
    EXPECT_EQ(costs.records[0].Value("Mark").toString(), "服务商：Suds");
}

TEST(FillUpGauges, ReadingsStayWithinTheScale) {
    // Partials whose rate the full-to-full one misjudges, and a fill-up
    // larger than the tank.
    std::vector<FillUp> fills{{1000, 40, FillKind::Full},
                              {1010, 45, FillKind::Partial},
                              {1500, 20, FillKind::Full},
                              {2000, 70, FillKind::Full}};
    // A 45 L partial only 10 km after a full fill-up, and 70 L put into a 50 L tank, must still
    // give readings between 0 and the scale of 10 that never fall during a fill.
    AssignFillUpGauges(fills, 50, 10);
    for (const FillUp& fill : fills) {
        EXPECT_GE(fill.before, 0);
        EXPECT_LE(fill.after, 10);
        EXPECT_LE(fill.before, fill.after);
    }
}
