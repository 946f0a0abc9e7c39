// The summary page over the real store: the report rows, their look, the
// recomputation on activation and the new-reading entry driven by clicks
// and typing.

#include "analysis/dlg_base_info.h"
#include "kit/digit_static.h"
#include "kit/hover_button.h"
#include "support/test_frame.h"

#include "support/grid_test_helpers.h"
#include "text/text_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Writes one page of fields through the store, either as purchase info or as car properties.
// ASSERT_NE ends only this helper on failure, so the calling test goes on with a half-built car.
void SaveFields(TestFrame& frame, const QString& carId, bool purchase,
                const QHash<QString, QString>& values) {
    PAGEFIELDS page;
    page.CarID = carId;
    page.Values = values;
    const PageSave saved =
        purchase ? frame.Database().SavePurchaseInfo(page) : frame.Database().SaveCarProperty(page);
    ASSERT_NE(saved, PageSave::NotDone);
}

// A car bought a year and a day before the test clock, with costs.
QString AddFixtureCar(TestFrame& frame) {
    const QString carId = frame.AddCurrentCar(QStringLiteral("小白"));
    SaveFields(frame, carId, false,
               {{"CarType", "TX-3 1.6L"}, {"MotorID", "EN4711"}, {"CarNo", "A-12345"}});
    frame.Database().UpdateCurMiles(carId, 12000);
    // The purchase total is 98000 + 1500.5 + 125 + 3374.5 = 103000.
    SaveFields(frame, carId, true,
               {{"BuyDate", "2011/03/15"},
                {"CarPrice", "98000"},
                {"CarTax", "1500.5"},
                {"CarLicense", "125"},
                {"InsuAmount", "3374.5"}});
    // The page reads these seven journal aggregates. 960 becomes the fuel volume row and 7000 the
    // refuelling cost, and together they add 10000 to the cost rows.
    frame.totals = JOURNALTOTALS{960, 7000, 800, 500, 300, 1200, 200};
    return carId;
}

struct PageHost {
    explicit PageHost(bool withCar = true) {
        if (withCar)
            carId = AddFixtureCar(frame);
        // The page is built only after the fixture car exists, and it is shown and exposed so that
        // clicks and key presses reach its widgets.
        page = std::make_unique<CDlgBaseInfo>(frame);
        page->resize(800, 600);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    QString Cell(int row, int column = 1) { return page->Grid().GetItemText(row, column); }
    // Entry is open when the box, the tick and its label are visible and the edit button is
    // hidden; ShowingReading checks the reverse of each.
    bool Entering() const {
        return !page->MileageEdit().isHidden() && !page->ApplyButton().isHidden() &&
               !page->MileageLabel().isHidden() && page->EditButton().isHidden();
    }
    bool ShowingReading() const {
        return page->MileageEdit().isHidden() && page->ApplyButton().isHidden() &&
               page->MileageLabel().isHidden() && !page->EditButton().isHidden();
    }
    // Applied with the tick, or with Return in the box.
    void Type(const QString& text, bool pressEnter = false) {
        QTest::mouseClick(&page->EditButton(), Qt::LeftButton);
        EXPECT_TRUE(Entering());
        // Each entry starts with an empty box, whatever was typed before.
        EXPECT_TRUE(page->MileageEdit().text().isEmpty());
        TypeText(&page->MileageEdit(), text);
        if (pressEnter)
            QTest::keyClick(&page->MileageEdit(), Qt::Key_Return);
        else
            QTest::mouseClick(&page->ApplyButton(), Qt::LeftButton);
    }
    // Reads the reading back from the store; a missing record yields a default CARPROPERTY's
    // reading.
    double StoredReading() {
        return frame.Database().LoadCarProperty(carId).value_or(CARPROPERTY()).CurMiles;
    }

    // Declared before page, so the page, which is built on this frame, is destroyed first.
    TestFrame frame;
    QString carId;
    std::unique_ptr<CDlgBaseInfo> page;
};

} // namespace

TEST(DlgBaseInfo, ReportOfTheFixtureCar) {
    PageHost h;
    EXPECT_EQ(h.page->Title(), QStringLiteral("基本信息"));
    EXPECT_EQ(h.page->CaptionText(), QStringLiteral("基本信息"));
    CGridCtrl& grid = h.page->Grid();
    // One header row and one label column frame the 23 report rows.
    ASSERT_EQ(grid.GetRowCount(), 24);
    ASSERT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);

    const QStringList labels = {"统计类别",     "车辆信息摘要", "车辆型号",       "发动机编号",
                                "车牌号",       "购买日期",     "车辆运行信息",   "已使用天数",
                                "已行驶里程",   "已加油总量",   "全部费用统计",   "购入总价",
                                "加油费用",     "保养费用",     "维修费用",       "事故费用",
                                "汽车用品",     "日常杂费",     "费用合计",       "平均费用统计",
                                "每天平均费用", "每天平均里程", "每公里平均费用", "百公里平均油耗"};
    const QStringList values = {"统计信息",
                                "",
                                "TX-3 1.6L",
                                "EN4711",
                                "A-12345",
                                "2011/03/15",
                                "",
                                "366 天",
                                "12000 公里",
                                "960.00 升",
                                "",
                                "￥ 103000.00",
                                "￥ 7000.00",
                                "￥ 800.00",
                                "￥ 1200.00",
                                "￥ 500.00",
                                "￥ 300.00",
                                "￥ 200.00",
                                "￥ 113000.00",
                                "",
                                "￥ 308.74",
                                "32.79 公里/天",
                                "￥ 9.42",
                                "8.00 升/百公里"};
    // The averages derive from the totals: 113000/366 days = 308.74 a day, 12000/366 = 32.79 km a
    // day, 113000/12000 = 9.42 a km, and 960/12000·100 = 8.00 L per 100 km.
    for (int row = 0; row < 24; ++row) {
        EXPECT_EQ(h.Cell(row, 0), labels[row]) << row;
        EXPECT_EQ(h.Cell(row), values[row]) << row;
        // Every value cell except the header is read-only.
        const bool readOnly = (grid.GetItemState(row, 1) & GVIS_READONLY) != 0;
        EXPECT_EQ(readOnly, row > 0) << row;
    }
    // The header value and section labels are blue, the cost total is red, and ordinary labels are
    // black.
    EXPECT_EQ(grid.GetItemFgColour(0, 1), QColor(0, 0, 255));
    EXPECT_EQ(grid.GetItemFgColour(6, 0), QColor(0, 0, 255));
    EXPECT_EQ(grid.GetItemFgColour(18, 1), QColor(255, 0, 0));
    EXPECT_EQ(grid.GetItemFgColour(12, 0), QColor(0, 0, 0));
    EXPECT_EQ(grid.GetColumnWidth(0), 180);
    // Column 0 is fixed at 180, and column 1 takes the rest of the grid's column area.
    EXPECT_EQ(grid.GetColumnWidth(1), grid.ColumnArea() - 180);
    // The grid leaves 4 pixels on the left, right and bottom of the 800 × 600 page: 4 + 792 + 4 =
    // 800 and 55 + 541 + 4 = 600.
    EXPECT_EQ(grid.geometry(), QRect(4, 55, 792, 541));

    // The digit display shows the stored 12000 in eight digits.
    EXPECT_EQ(h.page->CurrentMiles(), 12000);
    EXPECT_EQ(h.page->DigitDisplay().Digit().ValueText(), QStringLiteral("12000"));
    EXPECT_EQ(h.page->DigitDisplay().Digit().DigitStyle(), 4);
    EXPECT_EQ(h.page->DigitDisplay().Digit().DigitCount(), 8);
    EXPECT_TRUE(h.ShowingReading());

    // A journal page changed the totals: the next activation shows them.
    h.frame.totals.RefuelAmount = 7100;
    // Activation with false keeps the old report; only true reloads the totals, giving 113000 +
    // 100 = 113100.
    h.page->OnPageActivate(false);
    EXPECT_EQ(h.Cell(12), QStringLiteral("￥ 7000.00"));
    h.page->OnPageActivate(true);
    EXPECT_EQ(h.Cell(12), QStringLiteral("￥ 7100.00"));
    EXPECT_EQ(h.Cell(18), QStringLiteral("￥ 113100.00"));

    // Narrow: the values keep room for the largest amount; the grid scrolls.
    h.page->resize(250, 600);
    EXPECT_GE(grid.GetColumnWidth(1),
              grid.fontMetrics().horizontalAdvance(QStringLiteral("￥ 9999999.99")));
}

TEST(DlgBaseInfo, TypedReadingsAreStoredAndPickTheDisplayStyle) {
    PageHost h;
    const struct {
        QString typed;
        double reading;
        int style;
        bool pressEnter;
    } cases[] = {
        {"12,345.6", 12345.6, 6, false}, {"9999", 9999, 4, true}, {"５０，０００", 50000, 5, true}};
    // Grouping commas and full-width digits and comma are accepted, and Return and the tick apply
    // the same way. The digit style changes with the reading: 4 for 9999, 5 for 50000 and 6 for
    // 12345.6.
    for (const auto& c : cases) {
        h.Type(c.typed, c.pressEnter);
        EXPECT_TRUE(h.ShowingReading()) << c.typed.toStdString();
        EXPECT_EQ(h.page->CurrentMiles(), c.reading) << c.typed.toStdString();
        EXPECT_EQ(h.page->DigitDisplay().Digit().DigitStyle(), c.style) << c.typed.toStdString();
        EXPECT_EQ(h.StoredReading(), c.reading) << c.typed.toStdString();
        // The mileage row is recomputed from the new reading, with no decimals.
        EXPECT_EQ(h.Cell(8), FormatNumber(c.reading, 0) + QStringLiteral(" 公里"))
            << c.typed.toStdString();
    }
    // No valid reading raises a prompt.
    EXPECT_TRUE(h.frame.prompts.Requests().empty());
}

TEST(DlgBaseInfo, EmptyReadingIsRefused) {
    PageHost h;
    h.Type(QString());
    // An empty reading raises one Ok prompt, and the entry closes without storing anything.
    ASSERT_EQ(h.frame.prompts.Requests().size(), 1u);
    const PromptRequest& request = h.frame.prompts.Requests()[0];
    EXPECT_EQ(request.text, QStringLiteral("输入错误！"));
    EXPECT_EQ(request.caption, QStringLiteral("Error"));
    EXPECT_EQ(request.buttons, PromptButtons::Ok);
    EXPECT_TRUE(h.ShowingReading());
    EXPECT_EQ(h.StoredReading(), 12000);
    EXPECT_EQ(h.page->CurrentMiles(), 12000);
}

TEST(DlgBaseInfo, TextThatIsNoNumberIsRefusedAndTheEntryStaysOpen) {
    PageHost h;
    // '1,2' is refused although '12,345.6' is accepted, and a negative reading is refused too.
    for (const QString& typed : {QStringLiteral("12345abc"), QStringLiteral("abc"),
                                 QStringLiteral("-20"), QStringLiteral("1,2")}) {
        // Prompts are cleared each round, so the count checks only this typed text.
        h.frame.prompts.Clear();
        h.Type(typed, true);
        ASSERT_EQ(h.frame.prompts.Texts().size(), 1) << typed.toStdString();
        // The prompt quotes the refused text, and the entry stays open for a correction.
        EXPECT_TRUE(h.frame.prompts.Texts()[0].contains(typed)) << typed.toStdString();
        EXPECT_TRUE(h.Entering());
        EXPECT_EQ(h.StoredReading(), 12000);
        EXPECT_EQ(h.page->CurrentMiles(), 12000);
        // Emptied, the box closes with the old reading.
        h.page->MileageEdit().clear();
        QTest::keyClick(&h.page->MileageEdit(), Qt::Key_Return);
        EXPECT_TRUE(h.ShowingReading());
    }
}

TEST(DlgBaseInfo, WithoutACarNothingIsStored) {
    PageHost h(false);
    // With no car the descriptive rows are empty, counts and sums are zero, and the four averages
    // show --.
    EXPECT_EQ(h.Cell(2), QString());
    EXPECT_EQ(h.Cell(7), QStringLiteral("0 天"));
    EXPECT_EQ(h.Cell(18), QStringLiteral("￥ 0.00"));
    for (int row : {20, 21, 22, 23})
        EXPECT_EQ(h.Cell(row), QStringLiteral("--")) << row;

    // Typing still updates the digit display, but nothing is stored and the report is not
    // recomputed.
    h.Type(QStringLiteral("777"));
    EXPECT_EQ(h.page->DigitDisplay().Digit().ValueText(), QStringLiteral("777"));
    EXPECT_EQ(h.Cell(8), QStringLiteral("0 公里")); // not recomputed
    EXPECT_TRUE(h.ShowingReading());
}

// A plug-in hybrid's page gains the charging rows, with the electric share
// from the two journals in the store; going back to a fuel car lays the
// page out as it always was.
TEST(DlgBaseInfo, RowsFollowTheCurrentCarsEnergyType) {
    PageHost h;
    const QString fuelCar = h.carId;
    // A second car becomes current; the fuel car's id is kept so the test can switch back later.
    const QString hybrid = h.frame.AddCurrentCar(QStringLiteral("插混"));
    SaveFields(h.frame, hybrid, false, {{"EnergyType", "插电式混合动力"}, {"BatteryKWh", "18.3"}});
    h.frame.Database().UpdateCurMiles(hybrid, 2000);
    // Each record takes a new id from the table it goes into.
    const auto add = [&h, &hybrid](const QString& table, double miles) {
        JOURNALREC record;
        record.CarID = hybrid;
        record.RecID = h.frame.Database().GetNewRecID(table);
        record.DateTimee = QStringLiteral("2012/03/01");
        record.Miles = miles;
        ASSERT_EQ(h.frame.Database().InsertJournalRecord(table, record), InsertResult::Inserted);
    };
    // 1000 → 1300 on electricity; a fill-up at 1500 before the charge at 1600.
    for (const double miles : {1000.0, 1300.0, 1600.0})
        add(JournalTable::Charge, miles);
    add(JournalTable::Refuel, 1500);
    // Totals start from zero, so the purchase cost adds nothing and the cost total is 300 + 150 =
    // 450.
    h.frame.totals = JOURNALTOTALS{};
    h.frame.totals.RefuelVolume = 40;
    h.frame.totals.RefuelAmount = 300;
    h.frame.totals.ChargeEnergy = 300;
    h.frame.totals.ChargeAmount = 150;
    h.page->OnPageActivate(true);

    CGridCtrl& grid = h.page->Grid();
    // Per-100-km figures divide by the current 2000 km: 40/2000·100 = 2.00 L, 300/2000·100 = 15.00
    // kWh and 450/2000·100 = 22.50.
    const std::vector<std::pair<QString, QString>> expected = {
        {"已加油总量", "40.00 升"},         {"已充电总量", "300.00 kWh"},
        {"加油费用", "￥ 300.00"},          {"充电费用", "￥ 150.00"},
        {"费用合计", "￥ 450.00"},          {"百公里平均油耗", "2.00 升/百公里"},
        {"百公里电耗", "15.00 kWh/百公里"}, {"百公里能源费用", "￥ 22.50"},
        {"电驱里程占比", "50.0 %"}, // 300 of the 600 km the records span
    };
    // Five charging rows join the 24 rows of a fuel car.
    ASSERT_EQ(grid.GetRowCount(), 29);
    for (const auto& [label, value] : expected) {
        // Rows are found by label from row 1, so the check does not depend on row positions;
        // ASSERT_LT stops the test if a label is missing.
        int row = 1;
        while (row < grid.GetRowCount() && h.Cell(row, 0) != label)
            ++row;
        ASSERT_LT(row, grid.GetRowCount()) << label.toStdString();
        EXPECT_EQ(h.Cell(row), value) << label.toStdString();
        EXPECT_NE(grid.GetItemState(row, 1) & GVIS_READONLY, 0u) << label.toStdString();
    }
    // The charge volume row follows fuel volume at row 10. This pushes the cost section to row 11
    // in blue and the total to row 20 in red.
    EXPECT_EQ(h.Cell(10, 0), QStringLiteral("已充电总量"));
    EXPECT_EQ(h.Cell(11, 0), QStringLiteral("全部费用统计"));
    EXPECT_EQ(grid.GetItemFgColour(11, 0), QColor(0, 0, 255)); // a section
    EXPECT_EQ(grid.GetItemFgColour(20, 1), QColor(255, 0, 0)); // 费用合计

    // Back to the fuel car: its 24 rows, and no look of the hybrid's left.
    h.frame.Database().SetCurrentCar(fuelCar);
    h.frame.totals = JOURNALTOTALS{960, 7000, 800, 500, 300, 1200, 200};
    h.page->OnPageActivate(true);
    ASSERT_EQ(grid.GetRowCount(), 24);
    EXPECT_EQ(h.Cell(10, 0), QStringLiteral("全部费用统计"));
    EXPECT_EQ(h.Cell(11, 0), QStringLiteral("购入总价"));
    EXPECT_EQ(grid.GetItemFgColour(11, 0), QColor(0, 0, 0));
    EXPECT_NE(grid.GetItemFgColour(20, 1), QColor(255, 0, 0));
    EXPECT_EQ(h.Cell(18), QStringLiteral("￥ 113000.00"));
    EXPECT_EQ(h.Cell(23), QStringLiteral("8.00 升/百公里"));
}
