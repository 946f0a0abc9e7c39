// Year by year: the distance from the readings of all journals, the money of
// each year from the store's month sums, empty years kept, and the averages.

#include "analysis/year_table.h"
#include "support/test_frame.h"

#include <gtest/gtest.h>

namespace {

// A zero Miles stands for a record with no reading, as the accessory record below shows.
void AddRecord(TestFrame& frame, const QString& carId, const QString& table, const QString& date,
               double miles, double amount, double price = 0, double count = 0) {
    JOURNALREC record;
    record.CarID = carId;
    record.RecID = frame.Database().GetNewRecID(table);
    record.DateTimee = date;
    record.Miles = miles;
    record.Amount = amount;
    record.Price = price;
    record.Countt = count;
    ASSERT_EQ(frame.Database().InsertJournalRecord(table, record), InsertResult::Inserted)
        << table.toStdString();
}

// One year's expected row; the optional figures are empty where a year has no distance.
struct Expected {
    int year;
    bool records;
    double distance, litres, total;
    int days;
    std::optional<double> perKm, perDay, fuelUse;
};

// The ASSERT_EQ leaves the helper before an empty optional could be dereferenced; values match
// within 1e-9.
void ExpectFigure(const std::optional<double>& got, const std::optional<double>& want) {
    ASSERT_EQ(got.has_value(), want.has_value());
    if (want) {
        EXPECT_NEAR(*got, *want, 1e-9);
    }
}

} // namespace

// Distance in a year is its last reading less the reading before it, from 0 here: 5000 − 0 in
// 2020, 15000 − 5000 in 2022 (the car log reading counts), 15500 − 15000 in 2023.
TEST(YearTable, ThreeYearsWithAGapFromTheStore) {
    TestFrame frame;
    const QString other = frame.AddCurrentCar(QStringLiteral("旧车"));
    // A reading of 90000 on another car, in the empty year; it must touch neither 2021 nor the
    // distances.
    AddRecord(frame, other, JournalTable::Refuel, "2021/05/01", 90000, 999, 9);
    const QString car = frame.AddCurrentCar(QStringLiteral("新车"));
    // 2020
    AddRecord(frame, car, JournalTable::Refuel, "2020/03/01", 1000, 300, 6); // 50 L
    AddRecord(frame, car, JournalTable::Repair, "2020/06/01", 5000, 200);
    AddRecord(frame, car, JournalTable::Accessory, "2020/07/01", 0, 0, 20, 3); // no reading
    // 2021: nothing
    // 2022
    AddRecord(frame, car, JournalTable::Refuel, "2022/02/01", 12000, 350, 7); // 50 L
    AddRecord(frame, car, JournalTable::DailyCost, "2022/05/05", 0, 40);
    AddRecord(frame, car, JournalTable::CarLog, "2022/12/30", 15000, 0);
    // 2023, up to today
    AddRecord(frame, car, JournalTable::Maintain, "2023/01/10", 15500, 500);

    const std::vector<YearRow> rows = ReadYearTable(frame.Database(), car, QDate(2023, 3, 1));
    // Litres are amount ÷ price (300 ÷ 6 = 50); 2020 costs 300 + 200 + 20 × 3 = 560 over 366 days,
    // fuel use 50 × 100 ÷ 5000 = 1.0; 2023 counts 31 + 28 + 1 = 60 days up to today, and its fuel
    // use is 0, not empty, since it has distance.
    const Expected expected[] = {
        {2020, true, 5000, 50, 560, 366, 560.0 / 5000, 560.0 / 366, 1.0},
        {2021, false, 0, 0, 0, 365, {}, {}, {}},
        {2022, true, 10000, 50, 390, 365, 390.0 / 10000, 390.0 / 365, 0.5},
        {2023, true, 500, 0, 500, 60, 1.0, 500.0 / 60, 0.0},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        const YearRow& row = rows[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.year);
        EXPECT_EQ(row.Year, e.year);
        EXPECT_EQ(row.HasRecords, e.records);
        EXPECT_DOUBLE_EQ(row.Distance, e.distance);
        EXPECT_DOUBLE_EQ(row.Litres, e.litres);
        EXPECT_DOUBLE_EQ(row.Total, e.total);
        EXPECT_EQ(row.Days, e.days);
        ExpectFigure(row.CostPerKm, e.perKm);
        ExpectFigure(row.CostPerDay, e.perDay);
        ExpectFigure(row.FuelUse, e.fuelUse);
    }
    EXPECT_EQ(rows[0].Costs[kYearFuel], 300);
    EXPECT_EQ(rows[0].Costs[kYearRepair], 200);
    EXPECT_EQ(rows[0].Costs[kYearAccessory], 60);
    EXPECT_EQ(rows[2].Costs[kYearDailyCost], 40);
    EXPECT_EQ(rows[3].Costs[kYearMaintain], 500);

    // A year without records shows its year and blanks in every other column.
    const QStringList empty = YearRowTexts(rows[1], EnergyType::Fuel);
    EXPECT_EQ(empty.size(), YearTableHeaders(EnergyType::Fuel).size());
    EXPECT_EQ(empty[0], "2021");
    EXPECT_EQ(empty.mid(1).join(QString()), QString());
    const QStringList full = YearRowTexts(rows[0], EnergyType::Fuel);
    EXPECT_EQ(full[1], "5000 公里");
    EXPECT_EQ(full[2], "50.00 升");
    EXPECT_EQ(full[9], "￥ 560.00");
    // 560 ÷ 5000 = 0.112, shown with two decimals.
    EXPECT_EQ(full[10], "￥ 0.11");
    EXPECT_EQ(full[12], "1.00 升/百公里");
}

// Days of 2019 run from the purchase date: 31 + 31 + 30 + 31 + 30 + 31 = 184; the 2020 distance is
// 1800 − 800 = 1000, and the 40 in the sums gives 40 × 100 ÷ 1000 = 4.0.
TEST(YearTable, PurchaseStartsTheYearsAndTheDistance) {
    // Bought mid-2019 at 800 km, first record in 2020.
    const std::map<int, YearSums> sums = {{2020, {1, 40, 0, {300, 0, 0, 0, 0, 0, 0}}}};
    const std::vector<YearRow> rows = ComputeYearTable(sums, {{QDate(2020, 5, 1), 1800}},
                                                       QDate(2019, 7, 1), 800, QDate(2020, 12, 31));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Year, 2019);
    EXPECT_FALSE(rows[0].HasRecords);
    EXPECT_EQ(rows[0].Days, 184);
    EXPECT_EQ(rows[1].Distance, 1000);
    EXPECT_NEAR(*rows[1].FuelUse, 4.0, 1e-9);
    // No sums, no readings and no purchase date give no rows at all.
    EXPECT_TRUE(ComputeYearTable({}, {}, QDate(), 0, QDate(2020, 1, 1)).empty());
}

// The lower reading of 2021 gives a distance of 0, not −1000, so that year has no cost per
// kilometre.
TEST(YearTable, ReadingsThatGoBackDriveNothing) {
    const std::map<int, YearSums> sums = {{2020, {2, 0, {}}}, {2021, {1, 0, {}}}};
    const std::vector<YearRow> rows =
        ComputeYearTable(sums, {{QDate(2020, 1, 1), 9000}, {QDate(2021, 1, 1), 8000}}, QDate(), 0,
                         QDate(2021, 6, 1));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Distance, 9000);
    EXPECT_EQ(rows[1].Distance, 0);
    EXPECT_FALSE(rows[1].CostPerKm);
}

// The charges count in the distance, their kWh and money have their
// columns, and the columns follow what the car runs on.
TEST(YearTable, ChargingColumnsForCarsThatCharge) {
    TestFrame frame;
    const QString car = frame.AddCurrentCar(QStringLiteral("插混"));
    AddRecord(frame, car, JournalTable::Refuel, "2022/02/01", 1000, 300, 6); // 50 L
    JOURNALREC charge;
    charge.CarID = car;
    charge.DateTimee = QStringLiteral("2022/06/01");
    charge.Miles = 3000;
    charge.Amount = 90;
    charge.KWh = 150;
    charge.RecID = frame.Database().GetNewRecID(JournalTable::Charge);
    ASSERT_EQ(frame.Database().InsertJournalRecord(JournalTable::Charge, charge),
              InsertResult::Inserted);

    const std::vector<YearRow> rows = ReadYearTable(frame.Database(), car, QDate(2022, 12, 31));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Distance, 3000);
    EXPECT_EQ(rows[0].KWh, 150);
    EXPECT_EQ(rows[0].Costs[kYearCharge], 90);
    EXPECT_EQ(rows[0].Total, 390);
    EXPECT_NEAR(*rows[0].EnergyUse, 5.0, 1e-9);

    // The fuel table leaves out both charge columns though its total still holds the 90; the
    // electric table drops litres and fuel use but keeps the fuel cost; per day is 390 ÷ 365 ≈
    // 1.07.
    const struct {
        EnergyType energy;
        QStringList headers;
        QStringList texts;
    } cases[] = {
        {EnergyType::Fuel,
         {"年份", "行驶里程", "加油量", "加油费用", "维修费用", "保养费用", "事故费用", "日常杂费",
          "爱车用品", "费用合计", "每公里费用", "每天费用", "百公里油耗"},
         {"2022", "3000 公里", "50.00 升", "￥ 300.00", "￥ 0.00", "￥ 0.00", "￥ 0.00", "￥ 0.00",
          "￥ 0.00", "￥ 390.00", "￥ 0.13", "￥ 1.07", "1.67 升/百公里"}},
        {EnergyType::PlugInHybrid,
         {"年份", "行驶里程", "加油量", "充电量", "加油费用", "充电费用", "维修费用", "保养费用",
          "事故费用", "日常杂费", "爱车用品", "费用合计", "每公里费用", "每天费用", "百公里油耗",
          "百公里电耗"},
         {"2022", "3000 公里", "50.00 升", "150.00 kWh", "￥ 300.00", "￥ 90.00", "￥ 0.00",
          "￥ 0.00", "￥ 0.00", "￥ 0.00", "￥ 0.00", "￥ 390.00", "￥ 0.13", "￥ 1.07",
          "1.67 升/百公里", "5.00 kWh/百公里"}},
        {EnergyType::Electric,
         {"年份", "行驶里程", "充电量", "加油费用", "充电费用", "维修费用", "保养费用", "事故费用",
          "日常杂费", "爱车用品", "费用合计", "每公里费用", "每天费用", "百公里电耗"},
         {"2022", "3000 公里", "150.00 kWh", "￥ 300.00", "￥ 90.00", "￥ 0.00", "￥ 0.00",
          "￥ 0.00", "￥ 0.00", "￥ 0.00", "￥ 390.00", "￥ 0.13", "￥ 1.07", "5.00 kWh/百公里"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnergyTypeText(c.energy).toStdString());
        EXPECT_EQ(YearTableHeaders(c.energy), c.headers);
        EXPECT_EQ(YearRowTexts(rows[0], c.energy), c.texts);
    }
}
