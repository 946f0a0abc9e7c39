// The refuel page: litres, fuel-use and cost estimates and its two totals.

#include "journal_page_fixture.h"
#include "journals/dlg_oil.h"

namespace {

namespace RC = RefuelColumn;

// Adds two helpers to the journal page fixture: one writes the car's tank profile and one puts a
// refuel record straight into the store before the page is shown.
class DlgOilTest : public JournalPageTest {
protected:
    // The save gets the new tank volume and gauge scale along with the texts stored now, loaded
    // first and empty when the car has no properties yet; a NotDone result fails the test.
    void SetProfile(const QString& volume, const QString& scale) {
        PAGEFIELDS fields;
        fields.CarID = car;
        fields.Values = {{"FuelVolume", volume}, {"MeterRules", scale}};
        const CARPROPERTY current = frame.Database().LoadCarProperty(car).value_or(CARPROPERTY());
        fields.Last = {{"FuelVolume", current.FuelVolumeText},
                       {"MeterRules", current.MeterRulesText}};
        ASSERT_NE(frame.Database().SaveCarProperty(fields), PageSave::NotDone);
    }

    // FuelMeter1 takes the gauge reading before refuelling and FuelMeter2 the one after, in gauge
    // divisions.
    void SeedRefuel(const QString& date, double miles, double amount, double price, double before,
                    double after) {
        JOURNALREC record;
        record.DateTimee = date;
        record.Miles = miles;
        record.Amount = amount;
        record.Price = price;
        record.FuelMeter1 = before;
        record.FuelMeter2 = after;
        Seed(JournalTable::Refuel, record);
    }
};

// With a 50 L tank and a 10-division gauge, row 1 buys 300 at 6, so 50 L. Row 2 starts at 2 after
// row 1 ended at 9.5: 7.5 divisions of 10 are 37.5 L over 450 km, or 8.33 L per 100 km. Its cost
// is the 300 spent before over its odometer reading: 300 / 10450 is about 0.03. Row 2 has price 0,
// so it shows no litres.
TEST_F(DlgOilTest, WorkedExampleOfFuelUseAndCost) {
    SetProfile("50", "10");
    SeedRefuel("2012/01/01", 10000, 300, 6, 0, 9.5);
    SeedRefuel("2012/01/20", 10450, 0, 0, 2, 9);
    Show<CDlgOil>();
    EXPECT_EQ(grid().GetItemText(1, RC::FuelUse), QStringLiteral("--"));
    EXPECT_EQ(grid().GetItemText(1, RC::Cost), QStringLiteral("--"));
    EXPECT_EQ(grid().GetItemText(2, RC::FuelUse), QStringLiteral("8.33  L"));
    EXPECT_EQ(grid().GetItemText(2, RC::Cost), QStringLiteral("￥ 0.03"));
    EXPECT_EQ(grid().GetItemText(1, RC::Quantity), QStringLiteral("50.00 升"));
    EXPECT_EQ(grid().GetItemText(2, RC::Quantity), QStringLiteral("--"));
    EXPECT_EQ(grid().GetItemText(1, RC::GaugeAfter), QStringLiteral("9.50 格"));
    // Derived cells show grey, and the cost column opens no editor.
    EXPECT_EQ(grid().GetItemFgColour(2, RC::FuelUse), QColor(128, 128, 128));
    EXPECT_FALSE(grid().EditCell(2, RC::Cost));

    // A gauge before refuelling above the previous after: no estimate.
    Type(2, RC::GaugeBefore, QStringLiteral("9.6"));
    EXPECT_EQ(grid().GetItemText(2, RC::FuelUse), QStringLiteral("--"));
    Type(2, RC::GaugeBefore, QStringLiteral("9.5"));
    // Equal gauges mean no divisions used, so the figure is 0, not "--".
    EXPECT_EQ(grid().GetItemText(2, RC::FuelUse), QStringLiteral("0.00  L"));
    // The same odometer reading twice: no estimate.
    Type(2, RC::Odometer, QStringLiteral("10000"));
    EXPECT_EQ(grid().GetItemText(2, RC::FuelUse), QStringLiteral("--"));
}

// The seeded row gives 80 at 4, so 20 L. The new row's 120 at 12 adds 10 L, making 30 L and 200 in
// total. Its cost counts only the 80 spent before it: 80 / 1400 is about 0.06.
TEST_F(DlgOilTest, NewRefuellingFillsLitresEstimatesAndBothTotals) {
    SeedRefuel("2012/03/01", 1000, 80, 4, 2, 10);
    Show<CDlgOil>();
    Type(2, RC::Odometer, QStringLiteral("1400"));
    Type(2, RC::Amount, QStringLiteral("120"));
    // An empty cell, not "--", while the price is still blank.
    EXPECT_EQ(grid().GetItemText(2, RC::Quantity), QString()); // no price yet
    Type(2, RC::Price, QStringLiteral("12"));
    EXPECT_EQ(grid().GetItemText(2, RC::Quantity), QStringLiteral("10.00 升"));
    EXPECT_EQ(grid().GetItemText(2, RC::Cost), QStringLiteral("￥ 0.06"));
    EXPECT_EQ(page->CaptionText(),
              QStringLiteral("加油记录 【合计：▲加油总量 30.00 升 ▲加油金额 200.00 元】"));
    EXPECT_EQ(frame.totals.RefuelVolume, 30);
    EXPECT_EQ(frame.totals.RefuelAmount, 200);
    // Row 3 is now the new-record row.
    EXPECT_EQ(grid().GetItemText(3, 0), QStringLiteral("3 *"));

    Type(2, RC::Price, QStringLiteral("0"));
    EXPECT_EQ(grid().GetItemText(2, RC::Quantity), QStringLiteral("--"));
    // A price of 0 drops that row's 10 L from the litres total.
    EXPECT_EQ(frame.totals.RefuelVolume, 20);
}

// Starts from an empty journal. Row 2 divides row 1's 300 by its own 10000 km, giving 0.03.
TEST_F(DlgOilTest, NewRecordsShowTheirFiguresAtOnce) {
    Show<CDlgOil>();
    ClickAndType(grid(), 1, RC::Amount, QStringLiteral("300"));
    EXPECT_EQ(grid().GetItemText(1, RC::FuelUse), QStringLiteral("--"));
    EXPECT_EQ(grid().GetItemText(1, RC::Cost), QStringLiteral("--"));
    ClickAndType(grid(), 2, RC::Odometer, QStringLiteral("10000"));
    EXPECT_EQ(grid().GetItemText(2, RC::Cost), QStringLiteral("￥ 0.03"));
    const QStringList fuelUse = Column(RC::FuelUse), cost = Column(RC::Cost);
    EXPECT_FALSE(fuelUse[2].isEmpty());
    // What F5 shows is what was shown.
    QTest::keyClick(&grid(), Qt::Key_F5);
    EXPECT_EQ(Column(RC::FuelUse), fuelUse);
    EXPECT_EQ(Column(RC::Cost), cost);
}

// Seven refuels, each 100 at 5 (20 L), with the gauge going from 1 to 9. The marks remain in every
// row that the edit does not recompute.
TEST_F(DlgOilTest, AnOdometerEditRecomputesFromItsRowOn) {
    SetProfile("50", "10");
    for (int i = 1; i <= 7; ++i)
        SeedRefuel(QStringLiteral("2012/01/%1").arg(i, 2, 10, QLatin1Char('0')), 1000 * i, 100, 5,
                   1, 9);
    Show<CDlgOil>();
    // Marks show which rows the edit rewrites.
    for (int r = 1; r <= 7; ++r) {
        grid().SetItemText(r, RC::FuelUse, QStringLiteral("x"));
        grid().SetItemText(r, RC::Cost, QStringLiteral("x"));
    }
    Type(5, RC::Odometer, QStringLiteral("4500"));
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(grid().GetItemText(r, RC::Cost), QStringLiteral("x")) << r;
    // Row 5 still divides the money of rows 1 to 4 by its own reading.
    EXPECT_EQ(grid().GetItemText(5, RC::Cost), QStringLiteral("￥ 0.09"));
    // Row 4 ended at 9 and row 5 starts at 1: 8 divisions of 10 on a 50 L tank are 40 L over 500
    // km, so 8.00 L. Row 6 uses the same 40 L over 1500 km, giving 2.67 L, and its cost is 500 /
    // 6000, giving 0.08.
    EXPECT_EQ(grid().GetItemText(5, RC::FuelUse), QStringLiteral("8.00  L"));
    EXPECT_EQ(grid().GetItemText(6, RC::FuelUse), QStringLiteral("2.67  L"));
    EXPECT_EQ(grid().GetItemText(6, RC::Cost), QStringLiteral("￥ 0.08"));

    // A changed amount changes the cost of every later refuelling.
    Type(3, RC::Amount, QStringLiteral("600"));
    // Rows 1 to 6 now hold 1100 in all, and 1100 / 7000 rounds to 0.16. Row 2 comes before the
    // edited row and keeps its mark. The total is six rows of 100 plus the 600, so 1200.
    EXPECT_EQ(grid().GetItemText(7, RC::Cost), QStringLiteral("￥ 0.16"));
    EXPECT_EQ(grid().GetItemText(2, RC::Cost), QStringLiteral("x"));
    EXPECT_EQ(frame.totals.RefuelAmount, 1200);
}

// Reopening the page keeps the old figures; only F5 picks up the new profile.
TEST_F(DlgOilTest, ProfileChangesShowAfterARefreshOnly) {
    SetProfile("50", "10");
    SeedRefuel("2012/01/01", 10000, 300, 6, 0, 9.5);
    SeedRefuel("2012/01/20", 10450, 0, 0, 2, 9);
    Show<CDlgOil>();
    EXPECT_EQ(page->Grid().GetItemText(2, RC::FuelUse), QStringLiteral("8.33  L"));
    SetProfile("60", "0.5"); // a scale below 1 counts as 1
    page->OnPageActivate(true);
    EXPECT_EQ(grid().GetItemText(2, RC::FuelUse), QStringLiteral("8.33  L"));
    QTest::keyClick(&grid(), Qt::Key_F5);
    EXPECT_EQ(static_cast<CDlgOil&>(*page).Tank().scale, 1.0);
    // With the scale raised to 1, the same 7.5 divisions count as 7.5 tanks of 60 L, so 450 L over
    // 450 km, which is 100.00 L.
    EXPECT_EQ(grid().GetItemText(2, RC::FuelUse), QStringLiteral("100.00  L"));
}

} // namespace
