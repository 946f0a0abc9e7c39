// The eight analyses' data: month labels and sums from the real store for the
// current car, and the cost split from the journal totals.

#include "analysis/monthly_analysis.h"
#include "platform/app_paths.h"
#include "support/test_frame.h"

#include <gtest/gtest.h>

namespace {

// The fixed today of these tests: the twelve months run from March 2012 back to April 2011, so a
// record dated 2011/03/31 falls outside them.
const QDate kToday(2012, 3, 15);

// Stores one record for the given car with a fresh RecID from the table; a failed ASSERT_EQ here
// only leaves this helper, so the message names the table to show which insert went wrong.
void AddRecord(TestFrame& frame, const QString& carId, const QString& table, const QString& date,
               double amount, double price = 0, double count = 0) {
    JOURNALREC record;
    record.CarID = carId;
    record.RecID = frame.Database().GetNewRecID(table);
    record.DateTimee = date;
    record.Amount = amount;
    record.Price = price;
    record.Countt = count;
    ASSERT_EQ(frame.Database().InsertJournalRecord(table, record), InsertResult::Inserted)
        << table.toStdString();
}

// Keeps only the values of the bars, so a whole twelve-month series can be checked with one
// EXPECT_EQ.
std::vector<double> Values(const std::vector<ChartBar>& bars) {
    std::vector<double> values;
    for (const ChartBar& bar : bars)
        values.push_back(bar.Value);
    return values;
}

} // namespace

// With an empty store there is no current car, yet twelve bars still come back, newest first; here
// only December carries its year in the label, and each colour is the MonthColors entry at the
// same position.
TEST(MonthlyAnalysis, LabelsAndColoursRunBackFromMarch2012) {
    TestFrame frame;
    const std::vector<ChartBar> bars =
        BuildMonthlySeries(frame.Database(), kMonthAllCosts, {}, {}, kToday);
    const QStringList expected = {"3月", "2月", "1月", "2011/12", "11月", "10月",
                                  "9月", "8月", "7月", "6月",     "5月",  "4月"};
    // Checked first so the loop below never reads past the end of the bars.
    ASSERT_EQ(bars.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(bars[i].Label, expected[i]) << i;
        EXPECT_EQ(bars[i].Color, MonthColors()[i]) << i;
        EXPECT_EQ(bars[i].Value, 0) << i; // no car, no records
    }
}

TEST(MonthlyAnalysis, MonthSumsPerJournalAndAllTogether) {
    TestFrame frame;
    // The other car's 999 must not show in the refuel series below, which takes no car id and so
    // reads the car that is current at that point.
    const QString other = frame.AddCurrentCar(QStringLiteral("旧车"));
    AddRecord(frame, other, JournalTable::Refuel, "2012/03/10", 999); // another car
    const QString car = frame.AddCurrentCar(QStringLiteral("新车"));
    ASSERT_NE(car, other);

    // Both ends of March count: 100 + 50 = 150 lands in the first bar.
    AddRecord(frame, car, JournalTable::Refuel, "2012/03/01", 100);
    AddRecord(frame, car, JournalTable::Refuel, "2012/03/31", 50);
    // A leap day, so it must land in February, at index 1.
    AddRecord(frame, car, JournalTable::Repair, "2012/02/29", 30);
    AddRecord(frame, car, JournalTable::Accident, "2011/12/05", 20);
    // April 2011 is the twelfth and last month (index 11); the 777 one day earlier is dropped.
    AddRecord(frame, car, JournalTable::Maintain, "2011/04/01", 10);
    AddRecord(frame, car, JournalTable::Maintain, "2011/03/31", 777); // before the twelve months
    AddRecord(frame, car, JournalTable::DailyCost, "2012/03/15", 5);
    // Accessories are summed as price × count: 12.5 × 4 + 3 × 2 = 56 for March, and 7 × 3 = 21 for
    // January at index 2.
    AddRecord(frame, car, JournalTable::Accessory, "2012/03/10", 0, 12.5, 4);
    AddRecord(frame, car, JournalTable::Accessory, "2012/03/20", 0, 3, 2);
    AddRecord(frame, car, JournalTable::Accessory, "2012/01/02", 0, 7, 3);
    AddRecord(frame, car, JournalTable::Charge, "2012/02/10", 60);
    // Adds nothing, so February's charge stays at 60.
    AddRecord(frame, car, JournalTable::Charge, "2012/02/20", 0); // free charging
    AddRecord(frame, car, JournalTable::Charge, "2011/11/30", 42.5);

    // Index 0 is skipped and left empty; each of the others gets its twelve values from the
    // analysis's own kind, table and column.
    std::vector<std::vector<double>> series(kAnalysisCount);
    for (int index = 1; index < kAnalysisCount; ++index) {
        const AnalysisDefinition& a = Analyses()[index];
        series[index] =
            Values(BuildMonthlySeries(frame.Database(), a.Kind, a.Table, a.Column, kToday));
    }
    EXPECT_EQ(series[2], (std::vector<double>{150, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(series[3], (std::vector<double>{0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(series[4], (std::vector<double>{0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(series[5], (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}));
    EXPECT_EQ(series[6], (std::vector<double>{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Accessories: price × count per record, summed over the month.
    EXPECT_EQ(series[7], (std::vector<double>{56, 0, 21, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // November 2011 is index 4, so the 42.5 charge sits there.
    EXPECT_EQ(series[kChargeAnalysis],
              (std::vector<double>{0, 60, 0, 0, 42.5, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Analyses()[kChargeAnalysis].Title, QStringLiteral("充电费用分析"));
    // All costs, charging among them, are the single analyses added up.
    for (int month = 0; month < 12; ++month) {
        double parts = 0;
        for (int index = 2; index < kAnalysisCount; ++index)
            parts += series[index][month];
        EXPECT_DOUBLE_EQ(series[1][month], parts) << "month " << month;
    }
    // A direct call with kind 4 on the refuel Amount for March 2012 is expected to give 0,
    // although the refuel series above shows 150 for that month.
    EXPECT_EQ(SumMonth(frame.Database(), frame.Database().GetCurrentCarID().value_or(QString()), 4,
                       JournalTable::Refuel, "Amount", 2012, 3),
              0);
}

// The months read together give what each month read alone gives, for
// dates on and just outside the month bounds the texts are compared by.
TEST(MonthlyAnalysis, MonthsReadTogetherEqualEachMonthReadAlone) {
    TestFrame frame;
    const QString other = frame.AddCurrentCar(QStringLiteral("旧车"));
    // Same month as the dates below; it belongs to the other car and must stay out of every sum.
    AddRecord(frame, other, JournalTable::Repair, "2012/01/15", 999, 9, 9);
    const QString car = frame.AddCurrentCar(QStringLiteral("新车"));
    const QStringList dates = {"2011/10/31",       "2011/11/01", "2011/12/31", "2012/01/01",
                               "2012/01/31 08:00", "2012/02/00", "2012/02/29", "2012/02/32",
                               "2012/2/5",         "2012/12/31", "2013/01/01"};
    const QStringList journals = {JournalTable::Refuel,    JournalTable::Repair,
                                  JournalTable::Accident,  JournalTable::Maintain,
                                  JournalTable::DailyCost, JournalTable::Accessory,
                                  JournalTable::Charge};
    // Each record's numbers encode its journal j and date d, amount 10d + j + 0.25, price 1.5 + d,
    // count 1 + j, so a record taken into the wrong month changes the sum; refuel on 2012/02/29 (d
    // = 6) has amount 60.25.
    for (int j = 0; j < journals.size(); ++j)
        for (int d = 0; d < dates.size(); ++d)
            AddRecord(frame, car, journals[j], dates[d], 10 * d + j + 0.25, 1.5 + d, 1 + j);

    // Fourteen months, newest first as the charts ask, across two year ends.
    std::vector<YearMonth> months;
    // i = 0 … 11 gives 2012/12 down to 2012/1, then i = 12 gives 2011/12 and i = 13 gives 2011/11.
    for (int i = 0; i < 14; ++i)
        months.push_back({i < 12 ? 2012 : 2011, 12 - i % 12});
    // Each month alone on a store of its own, which has remembered none of
    // the sums read together.
    CCarDatabase alone(PromptFunction(), frame.Database().Password());
    // It opens the file at DatabaseFilePath(), so it reads the records the frame stored.
    alone.SetFilePath(DatabaseFilePath());
    ASSERT_TRUE(alone.OpenDatabase());
    for (int index = 1; index < kAnalysisCount; ++index) {
        const AnalysisDefinition& a = Analyses()[index];
        const std::vector<double> together =
            SumMonths(frame.Database(), car, a.Kind, a.Table, a.Column, months);
        ASSERT_EQ(together.size(), months.size());
        for (size_t i = 0; i < months.size(); ++i)
            EXPECT_EQ(together[i], SumMonth(alone, car, a.Kind, a.Table, a.Column, months[i].year,
                                            months[i].month))
                << index << " " << months[i].year << "/" << months[i].month;
    }
    // All costs for February and January 2012, in that order, checked against sums worked out by
    // hand below.
    const std::vector<double> all =
        SumMonths(frame.Database(), car, kMonthAllCosts, {}, {}, {{2012, 2}, {2012, 1}});
    // February: "2012/02/29" only; January: "2012/01/01" only.
    double february = 0, january = 0;
    // Accessories count price × count, the others their amount: in February refuel adds 60.25 and
    // accessories (j = 5) add 7.5 × 6 = 45.
    for (int j = 0; j < journals.size(); ++j) {
        const bool accessory = journals[j] == JournalTable::Accessory;
        february += accessory ? (1.5 + 6) * (1 + j) : 60 + j + 0.25;
        january += accessory ? (1.5 + 3) * (1 + j) : 30 + j + 0.25;
    }
    EXPECT_DOUBLE_EQ(all[0], february);
    EXPECT_DOUBLE_EQ(all[1], january);
}

namespace {

// Totals of 1 … 6 in the six running costs, none charged.
JOURNALTOTALS SixCosts() {
    JOURNALTOTALS totals;
    totals.RefuelAmount = 1;
    totals.RepairAmount = 2;
    totals.AccidentAmount = 3;
    totals.MaintainAmount = 4;
    totals.DailyCostAmount = 5;
    totals.AccessoryAmount = 6;
    return totals;
}

} // namespace

// Without an energy type the split has six bars in a fixed order; each value is taken from its
// totals field and each colour is fixed.
TEST(MonthlyAnalysis, CostSplitComesFromTheTotals) {
    const JOURNALTOTALS totals = SixCosts();
    const std::vector<ChartBar> bars = CostSplitSeries(totals);
    const std::vector<ChartBar> expected = {
        {"加油费用", 1, QColor(0, 255, 0)},     {"维修费用", 2, QColor(255, 0, 0)},
        {"事故费用", 3, QColor(100, 100, 200)}, {"保养费用", 4, QColor(255, 255, 255)},
        {"日常杂费", 5, QColor(200, 255, 255)}, {"爱车用品", 6, QColor(150, 240, 80)},
    };
    ASSERT_EQ(bars.size(), expected.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].Label, expected[i].Label) << i;
        EXPECT_EQ(bars[i].Value, expected[i].Value) << i;
        EXPECT_EQ(bars[i].Color, expected[i].Color) << i;
    }
}

// The cases show a charge bar only where charge money is not zero, put second, and a fuel bar
// dropped only for the electric car with no fuel money; the analysis list gains kChargeAnalysis
// after index 2 for plug-in hybrid, range extender and electric cars.
TEST(MonthlyAnalysis, CostSplitAndListFollowTheEnergyType) {
    JOURNALTOTALS totals = SixCosts();
    const QStringList six = {"加油费用", "维修费用", "事故费用",
                             "保养费用", "日常杂费", "爱车用品"};
    QStringList seven = six;
    seven.insert(1, "充电费用");
    // The analysis indexes without charging.
    const std::vector<int> eight = {0, 1, 2, 3, 4, 5, 6, 7};
    // The list for cars that charge, with the charge analysis after index 2.
    const std::vector<int> nine = {0, 1, 2, kChargeAnalysis, 3, 4, 5, 6, 7};
    const struct {
        EnergyType energy;
        double fuelMoney;
        double chargeMoney;
        QStringList labels;
        std::vector<int> list;
    } cases[] = {
        {EnergyType::Fuel, 1, 0, six, eight},
        {EnergyType::Hybrid, 1, 0, six, eight},
        // Charges kept from before the car became a fuel car.
        {EnergyType::Fuel, 1, 7, seven, eight},
        {EnergyType::PlugInHybrid, 1, 7, seven, nine},
        {EnergyType::RangeExtender, 0, 7, seven, nine},
        {EnergyType::Electric, 1, 7, seven, nine},
        {EnergyType::Electric, 0, 7, seven.mid(1), nine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnergyTypeText(c.energy).toStdString() + " " + std::to_string(c.fuelMoney) +
                     " " + std::to_string(c.chargeMoney));
        // Only fuel and charge money change per case; the other four totals stay at 2 … 5, and
        // accessories at 6.
        totals.RefuelAmount = c.fuelMoney;
        totals.ChargeAmount = c.chargeMoney;
        const std::vector<ChartBar> bars = CostSplitSeries(totals, c.energy);
        QStringList labels;
        for (const ChartBar& bar : bars) {
            labels << bar.Label;
            // The charge bar carries ChargeAmount, 7 in every case that has it, in its own colour.
            if (bar.Label == "充电费用") {
                EXPECT_EQ(bar.Value, 7);
                EXPECT_EQ(bar.Color, QColor(255, 150, 0));
            }
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(AnalysesFor(c.energy), c.list);
    }
    // The charging colour is none of the six others'.
    totals.RefuelAmount = 1;
    // ChargeAmount is still 7 from the last case and RefuelAmount is 1 again, so this electric
    // split has all seven bars.
    for (const ChartBar& bar : CostSplitSeries(totals, EnergyType::Electric))
        if (bar.Label != "充电费用") {
            EXPECT_NE(bar.Color, QColor(255, 150, 0)) << bar.Label.toStdString();
        }
}
