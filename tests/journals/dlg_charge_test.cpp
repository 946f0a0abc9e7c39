// The charging page: kWh, money and price completing each other, the
// electricity-use and cost estimates, free charges, battery levels and the
// totals with the charger's losses.

#include "journal_page_fixture.h"
#include "journals/dlg_charge.h"

#include <QComboBox>

namespace {

namespace CC = ChargeColumn;

ChargeRowValues Charge(double odometer, double kwh, double before = 0, double after = 0,
                       double amount = 0) {
    ChargeRowValues row;
    row.odometer = odometer;
    row.kwh = kwh;
    row.socBefore = before;
    row.socAfter = after;
    row.amount = amount;
    return row;
}

ChargeRowValues Marked(ChargeRowValues row, bool partial, bool afterMissed) {
    row.partial = partial;
    row.afterMissed = afterMissed;
    return row;
}

QStringList UseTexts(const std::vector<ChargeRowValues>& rows, double battery) {
    QStringList texts;
    for (const RefuelFigure& use : ComputeChargeEstimates(rows, battery).energyUse)
        texts << ChargeEnergyUseText(use);
    return texts;
}

TEST(ChargeEstimates, FollowTheBatteryOrFullToFull) {
    const struct {
        const char* name;
        double battery;
        std::vector<ChargeRowValues> rows;
        QStringList expected;
    } cases[] = {
        // 90 % less 30 % of 60 kWh is 36 kWh over 300 km.
        {"levels given",
         60,
         {Charge(1000, 40, 20, 90), Charge(1300, 33, 30, 80)},
         {"--", "12.00 kWh"}},
        // Without levels the kWh put in between two full charges stand in.
        {"levels missing",
         60,
         {Charge(1000, 40), Charge(1200, 30), Marked(Charge(1300, 10), true, false),
          Charge(1500, 35)},
         {"--", "15.00 kWh", "--", "15.00 kWh"}},
        // The charge before went unrecorded: nothing from before it counts,
        // but the next span starts at it.
        {"a skipped charge",
         60,
         {Charge(1000, 40), Marked(Charge(1400, 30), false, true), Charge(1600, 24)},
         {"--", "--", "12.00 kWh"}},
        {"a skipped charge between levels",
         60,
         {Charge(1000, 40, 20, 90), Marked(Charge(1300, 30, 30, 80), false, true),
          Charge(1500, 30, 50, 90)},
         {"--", "--", "9.00 kWh"}},
        // Lower after than before says nothing; the span from the last
        // charge to 90 % runs past it.
        {"levels that contradict",
         60,
         {Charge(1000, 40, 20, 90), Charge(1300, 10, 60, 40), Charge(1500, 20, 70, 90)},
         {"--", "--", "6.00 kWh"}},
        // Charged to a lower level than last time: the battery still tells.
        {"a charge to a lower level",
         60,
         {Charge(1000, 40, 20, 90), Charge(1300, 25, 30, 60)},
         {"--", "12.00 kWh"}},
        // No capacity: the same level reached again stands in.
        {"capacity 0",
         0,
         {Charge(1000, 40, 20, 80), Charge(1300, 33, 30, 80), Charge(1400, 5, 70, 75)},
         {"--", "11.00 kWh", "--"}},
        {"negative distance",
         60,
         {Charge(1300, 40, 20, 90), Charge(1000, 33, 30, 80)},
         {"--", "--"}},
        {"level rising between charges",
         60,
         {Charge(1000, 40, 20, 50), Charge(1300, 33, 60, 90)},
         {"--", "--"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UseTexts(c.rows, c.battery), c.expected);
    }
}

TEST(ChargeEstimates, CostIsTheMoneyBeforeOverTheOdometerAndLossesNeedBothFigures) {
    const std::vector<ChargeRowValues> rows{Charge(1000, 46, 20, 90, 40),
                                            Charge(2000, 54, 10, 90, 60), Charge(0, 10, 0, 0, 5)};
    const ChargeEstimates estimates = ComputeChargeEstimates(rows, 60);
    EXPECT_FALSE(estimates.cost[0].known);
    ASSERT_TRUE(estimates.cost[1].known);
    EXPECT_DOUBLE_EQ(estimates.cost[1].value, 0.02);
    EXPECT_FALSE(estimates.cost[2].known) << "no odometer reading";

    // 70 % and 80 % of 60 kWh reached the battery of the 100 kWh charged
    // with levels; the charge without them does not count.
    const RefuelFigure losses = ChargingLossShare(rows, 60);
    ASSERT_TRUE(losses.known);
    EXPECT_NEAR(losses.value, 0.1, 1e-9);
    EXPECT_FALSE(ChargingLossShare(rows, 0).known);
    EXPECT_FALSE(ChargingLossShare({Charge(1000, 40)}, 60).known) << "no levels";
    const RefuelFigure some = ChargingLossShare({Charge(1000, 50, 20, 90)}, 60);
    ASSERT_TRUE(some.known);
    EXPECT_NEAR(some.value, 1 - 42.0 / 50.0, 1e-9);
    EXPECT_FALSE(ChargingLossShare({Charge(1000, 30, 20, 90)}, 60).known)
        << "more stored than charged";
}

TEST(ChargeEstimates, AnyTwoOfKwhMoneyAndPriceGiveTheThird) {
    const struct {
        ChargeTriple typed;
        ChargeField edited;
        bool kwh, amount, price;
        ChargeTriple expected;
    } cases[] = {
        {{40, 0, 1.2}, ChargeField::KWh, true, false, true, {40, 48, 1.2}},
        {{40, 0, 1.2}, ChargeField::Price, true, false, true, {40, 48, 1.2}},
        {{0, 60, 1.5}, ChargeField::Amount, false, true, true, {40, 60, 1.5}},
        {{0, 60, 1.5}, ChargeField::Price, false, true, true, {40, 60, 1.5}},
        {{40, 60, 0}, ChargeField::Amount, true, true, false, {40, 60, 1.5}},
        {{40, 60, 0}, ChargeField::KWh, true, true, false, {40, 60, 1.5}},
        // The kWh stay when the money changes: the price follows.
        {{40, 50, 1.2}, ChargeField::Amount, true, true, true, {40, 50, 1.25}},
        // Free charging keeps its kWh.
        {{25, 0, 0}, ChargeField::Amount, true, true, false, {25, 0, 0}},
        {{25, 0, 0}, ChargeField::KWh, true, true, false, {25, 0, 0}},
        // One value alone gives nothing.
        {{0, 30, 0}, ChargeField::Amount, false, true, false, {0, 30, 0}},
    };
    for (const auto& c : cases) {
        const ChargeTriple got = CompleteChargeTriple(c.typed, c.edited, c.kwh, c.amount, c.price);
        EXPECT_DOUBLE_EQ(got.kwh, c.expected.kwh);
        EXPECT_DOUBLE_EQ(got.amount, c.expected.amount);
        EXPECT_DOUBLE_EQ(got.price, c.expected.price);
    }
}

class DlgChargeTest : public JournalPageTest {
protected:
    void SetBattery(const QString& kwh) {
        PAGEFIELDS fields;
        fields.CarID = car;
        fields.Values = {{"EnergyType", "纯电动"}, {"BatteryKWh", kwh}};
        ASSERT_NE(frame.Database().SaveCarProperty(fields), PageSave::NotDone);
    }

    void SeedCharge(const QString& date, double miles, double kwh, double amount, double before,
                    double after) {
        JOURNALREC record;
        record.DateTimee = date;
        record.Miles = miles;
        record.KWh = kwh;
        record.Amount = amount;
        record.Price = kwh > 0 ? amount / kwh : 0;
        record.SocBefore = before;
        record.SocAfter = after;
        Seed(JournalTable::Charge, record);
    }
};

TEST_F(DlgChargeTest, TypedChargesCompleteThemselvesAndAreStoredAsShown) {
    SetBattery("60");
    SeedCharge("2012/03/01", 1000, 40, 40, 20, 90);
    Show<CDlgCharge>();
    ASSERT_EQ(grid().GetRowCount(), 3);

    ClickAndType(grid(), 2, CC::Odometer, QStringLiteral("1300"));
    ASSERT_EQ(Stored(JournalTable::Charge).size(), 2u);
    ClickAndType(grid(), 2, CC::KWh, QStringLiteral("40"));
    ClickAndType(grid(), 2, CC::Price, QStringLiteral("1.2"));
    EXPECT_EQ(grid().GetItemText(2, CC::Amount), QStringLiteral("￥ 48.00"));
    ClickAndType(grid(), 2, CC::SocBefore, QStringLiteral("30"));
    ClickAndType(grid(), 2, CC::SocAfter, QStringLiteral("80"));
    EXPECT_EQ(grid().GetItemText(2, CC::SocAfter), QStringLiteral("80 %"));
    EXPECT_EQ(grid().GetItemText(2, CC::EnergyUse), QStringLiteral("12.00 kWh"));
    EXPECT_EQ(grid().GetItemText(2, CC::Cost), QStringLiteral("￥ 0.03"));

    // A new amount keeps the kWh the charger counted: the price follows,
    // and both are in the store.
    ClickAndType(grid(), 2, CC::Amount, QStringLiteral("50"));
    EXPECT_EQ(grid().GetItemText(2, CC::Price), QStringLiteral("￥ 1.25"));
    std::vector<JOURNALREC> stored = Stored(JournalTable::Charge);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_DOUBLE_EQ(stored[1].KWh, 40);
    EXPECT_DOUBLE_EQ(stored[1].Amount, 50);
    EXPECT_DOUBLE_EQ(stored[1].Price, 1.25);
    EXPECT_DOUBLE_EQ(stored[1].SocAfter, 80);

    // A level above 100 is refused and the cell keeps its value.
    frame.prompts.Clear();
    ClickAndType(grid(), 2, CC::SocAfter, QStringLiteral("120"));
    EXPECT_EQ(frame.prompts.Texts(),
              QStringList{QStringLiteral("电量应当在 0 到 100 之间，记录没有改变！")});
    EXPECT_EQ(grid().GetItemText(2, CC::SocAfter), QStringLiteral("80 %"));

    // A free charge: no money, its kWh kept.
    ClickAndType(grid(), 3, CC::Odometer, QStringLiteral("1500"));
    ClickAndType(grid(), 3, CC::KWh, QStringLiteral("20"));
    ClickAndType(grid(), 3, CC::Amount, QStringLiteral("0"));
    EXPECT_EQ(grid().GetItemText(3, CC::KWh), QStringLiteral("20.00 kWh"));
    EXPECT_EQ(frame.totals.ChargeEnergy, 100);
    EXPECT_EQ(frame.totals.ChargeAmount, 90);

    // What F5 reads back from the store is what was shown.
    const QStringList use = Column(CC::EnergyUse), kwh = Column(CC::KWh);
    QTest::keyClick(&grid(), Qt::Key_F5);
    EXPECT_EQ(Column(CC::EnergyUse), use);
    EXPECT_EQ(Column(CC::KWh), kwh);
}

TEST_F(DlgChargeTest, TheCaptionAddsTheLossesWhereTheRecordsTellThem) {
    SetBattery("60");
    SeedCharge("2012/03/01", 1000, 50, 50, 20, 90);
    Show<CDlgCharge>();
    EXPECT_EQ(page->CaptionText(),
              QStringLiteral("充电记录 【合计：▲充电总量 50.00 kWh ▲充电金额 50.00 元】"
                             "【充电损耗约 16%】"));
    // Deleting the charge leaves nothing to tell.
    grid().SelectRow(1);
    frame.prompts.Queue(PromptAnswer::Ok);
    QTest::keyClick(&grid(), Qt::Key_Delete);
    EXPECT_EQ(page->CaptionText(),
              QStringLiteral("充电记录 【合计：▲充电总量 0.00 kWh ▲充电金额 0.00 元】"));
}

TEST_F(DlgChargeTest, TheChargingModeOffersTheUsualWaysAndRemembersNewOnes) {
    Show<CDlgCharge>();
    ClickAndType(grid(), 1, CC::Odometer, QStringLiteral("100"));
    const auto offered = [this] {
        QStringList texts;
        EXPECT_TRUE(grid().EditCell(1, CC::Mode));
        const auto* combo = qobject_cast<QComboBox*>(grid().ActiveEditor());
        for (int i = 0; combo && i < combo->count(); ++i)
            texts << combo->itemText(i);
        grid().CancelEdit();
        return texts;
    };
    const QStringList usual{QStringLiteral("快充"), QStringLiteral("慢充"), QStringLiteral("家充")};
    EXPECT_EQ(offered(), usual);
    ClickAndType(grid(), 1, CC::Mode, QStringLiteral("单位充电桩"));
    EXPECT_EQ(Stored(JournalTable::Charge)[0].ChargeMode, QStringLiteral("单位充电桩"));
    EXPECT_TRUE(frame.Database()
                    .GetInputHistory(car, kHistoryChargeMode)
                    .contains(QStringLiteral("单位充电桩")));
    EXPECT_EQ(offered(), usual + QStringList{QStringLiteral("单位充电桩")});
}

} // namespace
