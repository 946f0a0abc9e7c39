// The journal pages driven through their real grid: loading, editing and
// storing, remembered inputs, deleting, reordering, widths and failures.

#include "journal_page_fixture.h"
#include "journals/dlg_accessory.h"
#include "journals/dlg_accident.h"
#include "journals/dlg_car_log.h"
#include "journals/dlg_day_cost.h"
#include "journals/dlg_maintain.h"
#include "journals/dlg_oil.h"
#include "journals/dlg_repair.h"
#include "platform/app_paths.h"
#include "text/text_helpers.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <functional>

#include "support/held_file_lock.h"

namespace {

// Builds a record with only its date, odometer reading and amount set. Every other field keeps its
// default, and Seed fills in CarID and RecID.
JOURNALREC Record(const QString& date, double miles = 0, double amount = 0) {
    JOURNALREC record;
    record.DateTimee = date;
    record.Miles = miles;
    record.Amount = amount;
    return record;
}

// One journal page kind, together with the header row and caption it must show while its journal
// holds nothing for the current car. make returns a raw page that the loop hands to the fixture's
// unique_ptr.
struct EmptyPageCase {
    std::function<CJournalPage*(IMainFrame&)> make;
    QStringList headers;
    QString caption;
};

// Each page opens on an empty journal with exactly two grid rows: the header row and the
// new-record row. The caption reads the same before and after activation, so activating an empty
// journal changes nothing in it.
TEST_F(JournalPageTest, EmptyJournalsShowHeadersTheNewRecordRowAndZeroCaptions) {
    // Every header row begins with an empty row-label column and ends with the record-id column,
    // which is named on the refuel page and blank on the others. The car log caption carries no
    // total.
    const EmptyPageCase cases[] = {
        {[](IMainFrame& f) { return new CDlgOil(f); },
         {"", "日期", "里程表", "总金额", "单价", "加油量", "加前油表", "加后油表", "油耗估算",
          "成本估算", "备注", "RecID-hiden"},
         "加油记录 【合计：▲加油总量 0.00 升 ▲加油金额 0.00 元】"},
        {[](IMainFrame& f) { return new CDlgRepair(f); },
         {"", "日期", "里程表", "总金额", "内容", "服务商", "备注", ""},
         "维修记录 【合计：▲总金额 0.00 元】"},
        {[](IMainFrame& f) { return new CDlgMaintain(f); },
         {"", "日期", "里程表", "总金额", "内容", "服务商", "备注", ""},
         "保养记录 【合计：▲总金额 0.00 元】"},
        {[](IMainFrame& f) { return new CDlgAccident(f); },
         {"", "日期", "里程表", "事故费用", "事故说明", "备注", ""},
         "事故记录 【合计：▲总金额 0.00 元】"},
        {[](IMainFrame& f) { return new CDlgDayCost(f); },
         {"", "日期", "里程表", "消费金额", "消费说明", "备注", ""},
         "日常杂费 【合计：▲总金额 0.00 元】"},
        {[](IMainFrame& f) { return new CDlgAccessory(f); },
         {"", "日期", "里程表", "商品名称", "单价", "数量", "总价", "服务商", "备注", ""},
         "汽车用品 【合计：▲总金额 0.00 元】"},
        {[](IMainFrame& f) { return new CDlgCarLog(f); },
         {"", "日期", "里程表", "日志信息", ""},
         "爱车日志"},
    };
    for (const EmptyPageCase& c : cases) {
        // Replacing the owned page destroys the previous one before the next is built. Unlike
        // Show, the key filter is not pointed at the new page, which this test does not need
        // because it presses no keys.
        page.reset(c.make(frame));
        SCOPED_TRACE(page->Title().toStdString());
        // The extra 8 pixels match Show, so the grid itself gets about 1000 pixels.
        page->resize(1008, 500);
        page->show();
        // The caption is checked here, before activation, and again at the end of the loop.
        EXPECT_EQ(page->CaptionText(), c.caption);
        page->OnPageActivate(true);
        ASSERT_EQ(grid().GetRowCount(), 2);
        QStringList headers;
        for (int col = 0; col < grid().GetColumnCount(); ++col)
            headers << grid().GetItemText(0, col);
        EXPECT_EQ(headers, c.headers);
        // The new-record row is labelled with the next record number followed by " *". With no
        // records stored, that is "1 *".
        EXPECT_EQ(grid().GetItemText(1, 0), QStringLiteral("1 *"));
        // The date cell of the new-record row is filled before any record exists. The same
        // 2012/03/15 is what gets stored once the row becomes a record.
        EXPECT_EQ(grid().GetItemText(1, 1), QStringLiteral("2012/03/15"));
        // In the header row the date column is drawn in pure blue.
        EXPECT_EQ(grid().GetItemFgColour(0, 1), QColor(0, 0, 255));
        // The last column holds the record id and stays at width zero, so it never shows.
        EXPECT_EQ(grid().GetColumnWidth(grid().GetColumnCount() - 1), 0);
        EXPECT_EQ(page->CaptionText(), c.caption);
    }
}

// In the grids of the two smallest main windows, every number or date column must fit the widest
// value its kind allows, measured with the grid's own font.
TEST_F(JournalPageTest, TheLargestAmountsShowWholeInSmallWindows) {
    // Each page is paired with its layout, so the test can pick which columns to fill by their
    // kind instead of by hard-coded indexes.
    const std::pair<std::function<CJournalPage*(IMainFrame&)>, const JournalLayout*> pages[] = {
        {[](IMainFrame& f) { return new CDlgOil(f); }, &RefuelLayout()},
        {[](IMainFrame& f) { return new CDlgRepair(f); }, &RepairLayout()},
        {[](IMainFrame& f) { return new CDlgAccident(f); }, &AccidentLayout()},
        {[](IMainFrame& f) { return new CDlgAccessory(f); }, &AccessoryLayout()},
    };
    // The grids of a 900×800 and an 800×600 main window.
    for (const int width : {718, 618}) {
        for (const auto& [make, layout] : pages) {
            page.reset(make(frame));
            // The width goes into the trace, so a failure names both the page and the window size.
            SCOPED_TRACE(page->Title().toStdString() + " " + std::to_string(width));
            page->resize(width + 8, 500);
            page->show();
            page->OnPageActivate(true);
            // The index is taken once. The first typed cell turns the new-record row into a stored
            // record, so the same index then names that record, and later columns edit it.
            const int row = grid().GetRowCount() - 1;
            // Column 0 holds the row labels and is skipped. Odometers get 7 digits and money gets
            // 9999999.99. Count gets 1, so a derived total such as price times count stays at
            // 9999999.99 rather than growing past the widest money value.
            for (int c = 1; c < layout->ColumnCount(); ++c) {
                const JournalColumnKind kind = layout->columns[c].kind;
                if (kind == JournalColumnKind::Odometer)
                    ClickAndType(grid(), row, c, QStringLiteral("9999999"));
                else if (kind == JournalColumnKind::Money)
                    ClickAndType(grid(), row, c, QStringLiteral("9999999.99"));
                else if (kind == JournalColumnKind::Count)
                    ClickAndType(grid(), row, c, QStringLiteral("1"));
            }
            // Widths are measured with the grid's font, the same font the cells draw with.
            const QFontMetrics metrics(grid().font());
            for (int c = 1; c < layout->ColumnCount(); ++c) {
                const JournalColumnKind kind = layout->columns[c].kind;
                // Free-text and record-id columns are skipped, because text may be longer than any
                // width.
                if (kind == JournalColumnKind::Text || kind == JournalColumnKind::HistoryText ||
                    kind == JournalColumnKind::RecId)
                    continue;
                const QString text = grid().GetItemText(row, c);
                // The cell draws its text one pixel in from each side.
                EXPECT_LE(metrics.horizontalAdvance(text), grid().GetColumnWidth(c) - 2)
                    << c << " " << text.toStdString();
            }
            // Column 2 is the odometer on all four pages. Its text must still begin with all seven
            // digits, not a shortened form.
            EXPECT_TRUE(grid().GetItemText(row, 2).startsWith("9999999"));
        }
    }
}

// Typing into the new-record row stores a record dated from the row's pre-filled date, relabels
// the rows and updates both the caption and the frame's totals.
TEST_F(JournalPageTest, TypingAnAmountIntoTheNewRecordRowStoresADatedRecord) {
    Show<CDlgRepair>();
    // On the repair page, column 3 is the total amount.
    Type(1, 3, QStringLiteral("12.5"));

    const auto stored = Stored(JournalTable::Repair);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].DateTimee, QStringLiteral("2012/03/15"));
    EXPECT_EQ(stored[0].Amount, 12.5);
    EXPECT_EQ(stored[0].Miles, 0);
    EXPECT_EQ(stored[0].Content, QString());
    // Rows are now the header (blank label), the record labelled "1", and a fresh new-record row
    // labelled "2 *".
    EXPECT_EQ(Column(0), (QStringList{"", "1", "2 *"}));
    EXPECT_EQ(grid().GetItemText(1, 3), QStringLiteral("￥ 12.50"));
    // The hidden column 7 carries the id the store gave the record.
    EXPECT_EQ(grid().GetItemText(1, 7), stored[0].RecID);
    EXPECT_EQ(grid().GetItemText(2, 1), QStringLiteral("2012/03/15"));
    EXPECT_EQ(page->CaptionText(), QStringLiteral("维修记录 【合计：▲总金额 12.50 元】"));
    // The frame's totals follow the insert without a reload.
    EXPECT_EQ(frame.totals.RepairAmount, 12.5);

    // A later edit of that row stores just its field.
    Type(1, 4, QStringLiteral("换机油"));
    // Editing column 4 of an existing record updates that record and adds no row: there are still
    // 3 rows, the header, one record and the new-record row.
    EXPECT_EQ(Stored(JournalTable::Repair)[0].Content, QStringLiteral("换机油"));
    EXPECT_EQ(grid().GetRowCount(), 3);
}

// Each typed value is cleaned into a number. The store keeps that number, the cell shows it with
// its unit, and reopening the editor offers it bare.
TEST_F(JournalPageTest, TypedNumbersAreNormalisedStoredAndHandedBackBare) {
    Seed(JournalTable::Refuel, Record("2012/03/01", 100, 50));
    Show<CDlgOil>();
    const struct {
        int column;
        QString typed, shown, editor;
        // A pointer to member picks which double field of the stored record the case checks.
        double JOURNALREC::*field;
        double stored;
    } cases[] = {
        {RefuelColumn::Amount, "12.5", "￥ 12.50", "12.50", &JOURNALREC::Amount, 12.5},
        {RefuelColumn::Amount, "abc", "￥ 0.00", "0.00", &JOURNALREC::Amount, 0},
        {RefuelColumn::Odometer, "12345.6", "12346 KM", "12346", &JOURNALREC::Miles, 12346},
        {RefuelColumn::GaugeBefore, "3.5", "3.50 格", "3.50", &JOURNALREC::FuelMeter1, 3.5},
        {RefuelColumn::Price, " 6.789元", "￥ 6.79", "6.79", &JOURNALREC::Price, 6.79},
        // Numbers as people type them: thousands separators, full-width forms.
        {RefuelColumn::Amount, "1,234.5", "￥ 1234.50", "1234.50", &JOURNALREC::Amount, 1234.5},
        {RefuelColumn::Odometer, "１２３", "123 KM", "123", &JOURNALREC::Miles, 123},
        {RefuelColumn::GaugeAfter, "－５", "-5.00 格", "-5.00", &JOURNALREC::FuelMeter2, -5},
        {RefuelColumn::Price, "１，０００．２５", "￥ 1000.25", "1000.25", &JOURNALREC::Price,
         1000.25},
    };
    // The cases run one after another on the same seeded record in row 1, each replacing the value
    // the previous case left. For example, " 6.789元" drops the blank and the unit and rounds to
    // 6.79, while "abc" becomes 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Type(1, c.column, c.typed);
        EXPECT_EQ(grid().GetItemText(1, c.column), c.shown);
        EXPECT_DOUBLE_EQ(Stored(JournalTable::Refuel)[0].*c.field, c.stored);
        // Reopening the cell offers the stored number without the currency sign or unit: "￥ 12.50"
        // reopens as "12.50".
        ASSERT_TRUE(grid().EditCell(1, c.column));
        EXPECT_EQ(qobject_cast<QLineEdit*>(grid().ActiveEditor())->text(), c.editor);
        // Confirming the unchanged editor must leave the shown text exactly as it was.
        PressEnter(grid());
        EXPECT_EQ(grid().GetItemText(1, c.column), c.shown);
    }
}

// Opening a cell and confirming it without a change must not write to the store or recalculate
// totals, for stored rows and the new-record row alike.
TEST_F(JournalPageTest, LeavingACellUnchangedStoresNothing) {
    Seed(JournalTable::Repair, Record("2012/03/01", 100, 50));
    Show<CDlgRepair>();
    // The value 999 is a sentinel. Any totals update would replace it with the real 50.
    frame.totals.RepairAmount = 999; // would be overwritten by a totals update
    // The columns are date, odometer, amount and content. Each is opened and confirmed unchanged.
    for (int column : {1, 2, 3, 4}) {
        ASSERT_TRUE(grid().EditCell(1, column));
        PressEnter(grid());
    }
    // Row 2 is the new-record row. An empty cell confirmed there must not create a record.
    for (int column : {2, 3, 4}) { // the new-record row: an empty cell stays empty
        ASSERT_TRUE(grid().EditCell(2, column));
        EXPECT_EQ(qobject_cast<QLineEdit*>(grid().ActiveEditor())->text(), QString());
        PressEnter(grid());
        EXPECT_EQ(grid().GetItemText(2, column), QString());
    }
    EXPECT_EQ(frame.totals.RepairAmount, 999);
    EXPECT_EQ(Stored(JournalTable::Repair).size(), 1u);
    EXPECT_EQ(grid().GetItemText(1, 3), QStringLiteral("￥ 50.00"));
    // The new-record row keeps its label "2 *", which also confirms no record was added.
    EXPECT_EQ(grid().GetItemText(2, 0), QStringLiteral("2 *"));
}

// The accessory count is stored as a whole number, rounded half up in these cases. The total
// column shows price times the stored count: with price 12.5, a typed 2.6 is stored as 3 and gives
// 37.50, and a typed 2.4 is stored as 2 and gives 25.00.
TEST_F(JournalPageTest, AccessoryCountShowsAndTotalsTheWholeNumberItIsStoredAs) {
    Show<CDlgAccessory>();
    // Typing the price first turns row 1 into a stored record, so each count below edits that
    // record.
    Type(1, AccessoryColumn::Price, QStringLiteral("12.5"));
    const struct {
        QString typed, shown, total, caption;
        double stored;
    } cases[] = {
        {"3.0", "3", "￥ 37.50", "汽车用品 【合计：▲总金额 37.50 元】", 3},
        {"2.6", "3", "￥ 37.50", "汽车用品 【合计：▲总金额 37.50 元】", 3},
        {"2.4", "2", "￥ 25.00", "汽车用品 【合计：▲总金额 25.00 元】", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Type(1, AccessoryColumn::Count, c.typed);
        EXPECT_EQ(grid().GetItemText(1, AccessoryColumn::Count), c.shown);
        EXPECT_EQ(grid().GetItemText(1, AccessoryColumn::Total), c.total);
        EXPECT_EQ(Stored(JournalTable::Accessory)[0].Countt, c.stored);
        EXPECT_EQ(page->CaptionText(), c.caption);
        // The frame's accessory total is captured before F5, then compared with the total the
        // store computes on its own.
        const double shownTotal = frame.totals.AccessoryAmount;
        // The page after F5, and the store's own total, agree with it.
        QTest::keyClick(&grid(), Qt::Key_F5);
        EXPECT_EQ(grid().GetItemText(1, AccessoryColumn::Count), c.shown);
        EXPECT_EQ(page->CaptionText(), c.caption);
        JOURNALTOTALS stored;
        stored = frame.Database().ComputeJournalTotals(car);
        EXPECT_DOUBLE_EQ(stored.AccessoryAmount, shownTotal);
    }
    // The total column is derived: it is drawn in grey and refuses to open an editor.
    EXPECT_EQ(grid().GetItemFgColour(1, AccessoryColumn::Total), QColor(128, 128, 128));
    EXPECT_FALSE(grid().EditCell(1, AccessoryColumn::Total));
}

// Each record holds 100 at a price of 7, so its litres are 14.2857… and are kept as 14.29. Three
// records give 42.87. Showing the page must not replace the store's total with a fresh unrounded
// sum.
TEST_F(JournalPageTest, ViewingTheRefuelPageLeavesTheLitresTotalAsTheStoreHasIt) {
    for (const char* date : {"2012/01/01", "2012/01/02", "2012/01/03"}) {
        JOURNALREC record = Record(date, 0, 100);
        record.Price = 7; // 14.2857… litres, shown as 14.29
        Seed(JournalTable::Refuel, record);
    }
    // The totals are loaded from the store before showing, as they would be before the page opens.
    frame.totals = frame.Database().ComputeJournalTotals(car);
    const double atStart = frame.totals.RefuelVolume;
    Show<CDlgOil>();
    EXPECT_DOUBLE_EQ(frame.totals.RefuelVolume, atStart);
    // This confirms the store sums per-record rounded litres: 3 × 14.29.
    EXPECT_DOUBLE_EQ(atStart, 3 * 14.29);
    EXPECT_EQ(page->CaptionText(),
              QStringLiteral("加油记录 【合计：▲加油总量 42.87 升 ▲加油金额 300.00 元】"));
}

// Keys typed right after a click go to the clicked cell, whichever row was highlighted before.
// Only that record's field changes, and no record is added.
TEST_F(JournalPageTest, KeysTypedAtOnceAfterAClickAreStoredInTheClickedCell) {
    const struct {
        const char* name;
        std::function<CJournalPage*(IMainFrame&)> make;
        QString table;
        int highlighted, row, column;
        QString typed;
        // Each case sets exactly one of number and text. The null one selects which check runs
        // after the edit.
        double JOURNALREC::*number; // or the text field below
        QString JOURNALREC::*text;
        double storedNumber;
        QString storedText;
    } cases[] = {
        {"refuel odometer of the highlighted row",
         [](IMainFrame& f) { return new CDlgOil(f); },
         JournalTable::Refuel,
         2,
         2,
         RefuelColumn::Odometer,
         "10450",
         &JOURNALREC::Miles,
         nullptr,
         10450,
         {}},
        {"refuel money of another row",
         [](IMainFrame& f) { return new CDlgOil(f); },
         JournalTable::Refuel,
         1,
         2,
         RefuelColumn::Amount,
         "150",
         &JOURNALREC::Amount,
         nullptr,
         150,
         {}},
        {"refuel remark of the highlighted row", [](IMainFrame& f) { return new CDlgOil(f); },
         JournalTable::Refuel, 1, 1, RefuelColumn::Mark, "12abc", nullptr, &JOURNALREC::Mark, 0,
         "12abc"},
        {"accident money of the highlighted row",
         [](IMainFrame& f) { return new CDlgAccident(f); },
         JournalTable::Accident,
         2,
         2,
         3,
         "150",
         &JOURNALREC::Amount,
         nullptr,
         150,
         {}},
        {"accident text of another row", [](IMainFrame& f) { return new CDlgAccident(f); },
         JournalTable::Accident, 2, 1, 4, "12abc", nullptr, &JOURNALREC::Content, 0, "12abc"},
    };
    // Each case empties the journal and seeds two records, so row 1 holds the 2012/01/01 record
    // and row 2 the 2012/01/02 record.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearJournal(c.table);
        JOURNALREC first = Record("2012/01/01", 1000, 10);
        first.Mark = first.Content = QStringLiteral("甲");
        JOURNALREC second = Record("2012/01/02", 2000, 20);
        second.Mark = second.Content = QStringLiteral("乙");
        Seed(c.table, first);
        Seed(c.table, second);
        // A fresh page per case loads the records seeded for that case.
        page.reset(c.make(frame));
        page->resize(1008, 500);
        page->show();
        page->OnPageActivate(true);

        // Both records are captured before the edit, so the untouched one can be compared field by
        // field.
        const auto before = Stored(c.table);
        // The highlighted row is either the clicked row or the other one, as the case sets.
        grid().SelectRow(c.highlighted);
        ClickAndType(grid(), c.row, c.column, c.typed);

        const auto rows = Stored(c.table);
        ASSERT_EQ(rows.size(), 2u);
        // Stored records are indexed by grid row minus one, which relies on the store listing them
        // in the order the grid shows them.
        const JOURNALREC& edited = rows[c.row - 1];
        if (c.number)
            EXPECT_EQ(edited.*c.number, c.storedNumber);
        else
            EXPECT_EQ(edited.*c.text, c.storedText);
        // The expression 2 - row names the other record: editing row 1 leaves index 1, and editing
        // row 2 leaves index 0.
        const JOURNALREC& other = rows[2 - c.row];
        const JOURNALREC& otherBefore = before[2 - c.row];
        for (double JOURNALREC::*field : {&JOURNALREC::Miles, &JOURNALREC::Amount})
            EXPECT_EQ(other.*field, otherBefore.*field);
        for (QString JOURNALREC::*field :
             {&JOURNALREC::Mark, &JOURNALREC::Content, &JOURNALREC::DateTimee})
            EXPECT_EQ(other.*field, otherBefore.*field);
        // Four rows means the header, the two records and the new-record row.
        EXPECT_EQ(grid().GetRowCount(), 4); // no record was added either
        EXPECT_TRUE(frame.prompts.Texts().isEmpty());
    }
}

// Escape in an open date editor leaves both the store and the shown dates untouched. This holds
// even for a stored 1800/01/01, which the page refuses to store anew.
TEST_F(JournalPageTest, EscapeInADateCellStoresNothingAndShowsWhatIsStored) {
    for (const char* date : {"1800/01/01", "2012/03/15"}) {
        SCOPED_TRACE(date);
        ClearJournal(JournalTable::Repair);
        Seed(JournalTable::Repair, Record("2012/01/01", 0, 1));
        Seed(JournalTable::Repair, Record(date, 0, 2));
        Show<CDlgRepair>();
        const QStringList before = Column(1);
        // The date 1800/01/01 sorts before 2012/01/01 and so lands in row 1. The date 2012/03/15
        // sorts after it and lands in row 2.
        const int row = QString(date) == "1800/01/01" ? 1 : 2;
        ASSERT_TRUE(grid().EditCell(row, 1));
        auto* editor = qobject_cast<CDateCellEdit*>(grid().ActiveEditor());
        ASSERT_NE(editor, nullptr);
        // The picker opens on the stored day, even one that cannot be stored again.
        EXPECT_EQ(editor->date(), QDate::fromString(date, "yyyy/MM/dd"));
        // Escape is sent to the widget that takes the editor's keys, which cancels the edit.
        QTest::keyClick(EditorKeyTarget(grid()), Qt::Key_Escape);
        // Pending events are handled, so the editor has closed before the checks run.
        QApplication::processEvents();
        EXPECT_EQ(grid().ActiveEditor(), nullptr);
        EXPECT_EQ(Column(1), before);
        const auto rows = Stored(JournalTable::Repair);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[row - 1].DateTimee, QString(date));
        EXPECT_TRUE(frame.prompts.Texts().isEmpty());
    }
}

// Typed dates are read with slash, dash, dot or no separators and stored as yyyy/MM/dd. An invalid
// month, an invalid day or plain words are refused with one message, and the old date is kept.
TEST_F(JournalPageTest, DatesAreReadAsTypedOrRefused) {
    Seed(JournalTable::CarLog, Record("2012/01/01"));
    Show<CDlgCarLog>();
    const struct {
        const char* typed;
        const char* stored; // nullptr: refused, the cell keeps its date
    } cases[] = {
        {"2026/1/10", "2026/01/10"}, {"2026-01-11", "2026/01/11"}, {"2026.1.12", "2026/01/12"},
        {"20260113", "2026/01/13"},  {"2026/01/14", "2026/01/14"}, {"2026/13/01", nullptr},
        {"2026/02/30", nullptr},     {"20261301", nullptr},        {"明天", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Messages are cleared per case, so each check sees only this entry's messages.
        frame.prompts.Clear();
        // The accepted cases store in turn, so the date a refusal must keep is the last accepted
        // one. After "2026/01/14" that is 2026/01/14.
        const QString before = Stored(JournalTable::CarLog)[0].DateTimee;
        ClickAndType(grid(), 1, 1, QString::fromUtf8(c.typed));
        const QString expected = c.stored ? QString::fromUtf8(c.stored) : before;
        EXPECT_EQ(Stored(JournalTable::CarLog)[0].DateTimee, expected);
        EXPECT_EQ(grid().GetItemText(1, 1), expected);
        EXPECT_EQ(frame.prompts.Texts(),
                  c.stored ? QStringList() : QStringList{TypedDateRefusal()});
    }
    // The calendar still picks: F4 opens it on the cell's day, the arrow
    // moves to the next day, Return picks it and Return again stores it.
    ASSERT_TRUE(grid().EditCell(1, 1));
    auto* editor = qobject_cast<CDateCellEdit*>(grid().ActiveEditor());
    ASSERT_NE(editor, nullptr);
    // F4 opens the calendar popup of the date editor.
    QTest::keyClick(editor, Qt::Key_F4);
    QCalendarWidget* calendar = editor->Calendar();
    ASSERT_NE(calendar, nullptr);
    // The calendar opens on the date stored last by the typed cases.
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 1, 14));
    // Arrow keys go to the widget that has focus inside the calendar, falling back to the calendar
    // itself.
    QWidget* days = calendar->focusWidget() ? calendar->focusWidget() : calendar;
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    // Picking a day closes the popup but leaves the editor open with the new text. Only the Enter
    // below stores it.
    EXPECT_EQ(editor->Calendar(), nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("2026/01/15"));
    EXPECT_EQ(grid().ActiveEditor(), editor);
    PressEnter(grid());
    EXPECT_EQ(Stored(JournalTable::CarLog)[0].DateTimee, QStringLiteral("2026/01/15"));
}

// Picked dates outside 1901/01/01 to 2098/12/31 are refused with the same message as refused typed
// dates. The cell shows the stored date again, and the new-record row creates nothing.
TEST_F(JournalPageTest, DatesThatCannotBeStoredAreRefusedWithAMessage) {
    Seed(JournalTable::CarLog, Record("2012/01/01"));
    Show<CDlgCarLog>();
    const QString refusal = TypedDateRefusal();
    const struct {
        QDate date;
        bool stored;
    } cases[] = {
        {QDate(1800, 6, 1), false}, {QDate(1900, 12, 31), false}, {QDate(2099, 1, 1), false},
        {QDate(1901, 1, 1), true},  {QDate(2098, 12, 31), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        frame.prompts.Clear();
        const QString before = Stored(JournalTable::CarLog)[0].DateTimee;
        // PickDate sets the date on the editor directly, so the range check is tested without
        // typed-text parsing.
        PickDate(1, 1, c.date);
        const QString expected = c.stored ? c.date.toString("yyyy/MM/dd") : before;
        EXPECT_EQ(Stored(JournalTable::CarLog)[0].DateTimee, expected);
        EXPECT_EQ(grid().GetItemText(1, 1), expected);
        EXPECT_EQ(frame.prompts.Texts(), c.stored ? QStringList() : QStringList{refusal});
        // Nor does such a date make a record of the new-record row.
        if (!c.stored) {
            // Row 2 is the new-record row. A refused date neither creates a record nor replaces
            // the row's pre-filled date.
            PickDate(2, 1, c.date);
            EXPECT_EQ(Stored(JournalTable::CarLog).size(), 1u);
            EXPECT_EQ(grid().GetItemText(2, 1), QStringLiteral("2012/03/15"));
            EXPECT_EQ(grid().GetItemText(2, 0), QStringLiteral("2 *"));
        }
    }
}

// Any number whose magnitude is 1000000000000 or more is refused with one message per entry, and
// the store, the cells and the caption stay as they were. The value 1e999 lies beyond what a
// double can hold.
TEST_F(JournalPageTest, NumbersTooLargeToShowAreRefusedAndNothingChanges) {
    Seed(JournalTable::Accident, Record("2012/01/01", 100, 50));
    Show<CDlgAccident>();
    const QString refusal =
        QStringLiteral("数值太大，请输入绝对值小于 1000000000000 的数值，记录没有改变！");
    for (const QString& typed : {QStringLiteral("1e308"), QStringLiteral("1e308"),
                                 QStringLiteral("1e999"), QStringLiteral("-2,000,000,000,000")}) {
        SCOPED_TRACE(typed.toStdString());
        frame.prompts.Clear();
        // Each value is typed three times: into the new-record row's amount, the record's amount
        // and the record's odometer. That yields the three messages checked below.
        Type(2, 3, typed); // the new-record row
        Type(1, 3, typed);
        Type(1, 2, typed);
        EXPECT_EQ(frame.prompts.Texts(), (QStringList{refusal, refusal, refusal}));
        ASSERT_EQ(Stored(JournalTable::Accident).size(), 1u);
        EXPECT_EQ(Stored(JournalTable::Accident)[0].Amount, 50);
        EXPECT_EQ(Stored(JournalTable::Accident)[0].Miles, 100);
        // Column 3 still shows the header, the record's 50.00, and an empty new-record cell.
        EXPECT_EQ(Column(3), (QStringList{"事故费用", "￥ 50.00", ""}));
        EXPECT_EQ(grid().GetItemText(1, 2), QStringLiteral("100 KM"));
        EXPECT_EQ(page->CaptionText(), QStringLiteral("事故记录 【合计：▲总金额 50.00 元】"));
    }
    // The largest number that fits is stored and added.
    Type(2, 3, QStringLiteral("999,999,999,999.99"));
    // The value 999999999999.99 is just under the limit, so it is stored as a second record.
    EXPECT_EQ(Stored(JournalTable::Accident)[1].Amount, 999999999999.99);
    // The caption adds both records: 50 + 999999999999.99 = 1000000000049.99.
    EXPECT_EQ(page->CaptionText(),
              QStringLiteral("事故记录 【合计：▲总金额 1000000000049.99 元】"));
}

// A 200-character text is stored and shown whole, while the input history keeps only its first 128
// characters.
TEST_F(JournalPageTest, AHistoryCellKeepsItsWholeTextAndRemembersWhatTheHistoryHolds) {
    Show<CDlgDayCost>();
    // The text is 200 copies of one character.
    const QString typed = QString(200, QChar(u'油'));
    Type(1, 4, typed);
    EXPECT_EQ(grid().GetItemText(1, 4), typed);
    ASSERT_EQ(Stored(JournalTable::DailyCost).size(), 1u);
    EXPECT_EQ(Stored(JournalTable::DailyCost)[0].Content, typed);
    QStringList remembered;
    // The history is read by car and by the daily-cost content key.
    remembered = frame.Database().GetInputHistory(car, kHistoryDailyCostContent);
    EXPECT_EQ(remembered, QStringList{typed.left(128)});
    // Offered again, the remembered text is the one the history holds.
    ASSERT_TRUE(grid().EditCell(2, 4));
    auto* combo = qobject_cast<QComboBox*>(grid().ActiveEditor());
    ASSERT_NE(combo, nullptr);
    // The new-record row offers the shortened history text as its first entry.
    EXPECT_EQ(combo->itemText(0), typed.left(128));
    // Cancelling keeps the new-record row from storing anything.
    grid().CancelEdit();
}

// Columns 3 and 8 open plain line edits and column 7 opens an editable combo box. All of them take
// up to 255 characters.
TEST_F(JournalPageTest, TextEditorsAcceptTheDeclaredWidth) {
    Show<CDlgAccessory>();
    for (int column : {3, 8}) {
        ASSERT_TRUE(grid().EditCell(1, column));
        EXPECT_EQ(qobject_cast<QLineEdit*>(grid().ActiveEditor())->maxLength(), 255);
        grid().CancelEdit();
    }
    ASSERT_TRUE(grid().EditCell(1, 7));
    EXPECT_EQ(qobject_cast<QComboBox*>(grid().ActiveEditor())->lineEdit()->maxLength(), 255);
    grid().CancelEdit();
    // Every edit was cancelled, so no record was created.
    EXPECT_EQ(Stored(JournalTable::Accessory).size(), 0u);
}

// Delete asks before removing a record and refuses on the new-record row. The remaining rows keep
// their labels instead of being renumbered.
TEST_F(JournalPageTest, DeletingAsksFirstAndKeepsTheOtherLabels) {
    for (const char* date : {"2012/01/01", "2012/01/02", "2012/01/03", "2012/01/04"})
        Seed(JournalTable::Repair, Record(date, 0, 10));
    Show<CDlgRepair>();

    // A direct delete with no row selected does nothing and shows no message.
    page->DeleteSelectedRecord(); // nothing selected
    EXPECT_TRUE(frame.prompts.Texts().isEmpty());

    // With four records, row 5 is the new-record row. Delete there gives an error message.
    grid().SelectRow(5);
    QTest::keyClick(&grid(), Qt::Key_Delete);
    EXPECT_EQ(frame.prompts.Texts(), QStringList{"请首先选择要删除的记录！"});
    EXPECT_EQ(frame.prompts.Requests().back().icon, PromptIcon::Error);

    frame.prompts.Clear();
    grid().SelectRow(2);
    // The queued answer is used for the next message, so this delete is cancelled.
    frame.prompts.Queue(PromptAnswer::Cancel);
    QTest::keyClick(&grid(), Qt::Key_Delete);
    // The question names the record by its label and date, as "2-2012/01/02".
    EXPECT_EQ(frame.prompts.Texts(),
              QStringList{"记录【2-2012/01/02】将会被删除且不可恢复，确认要删除吗？"});
    EXPECT_EQ(Stored(JournalTable::Repair).size(), 4u);

    frame.prompts.Queue(PromptAnswer::Ok);
    QTest::keyClick(&grid(), Qt::Key_Delete);
    EXPECT_EQ(Stored(JournalTable::Repair).size(), 3u);
    // Labels 1, 3 and 4 stay, and the new-record row keeps 5. The total drops to 3 × 10 = 30.
    EXPECT_EQ(Column(0), (QStringList{"", "1", "3", "4", "5 *"}));
    EXPECT_EQ(Column(1).mid(1, 3), (QStringList{"2012/01/01", "2012/01/03", "2012/01/04"}));
    EXPECT_EQ(frame.totals.RepairAmount, 30);
}

// Delete pressed inside an open text editor asks to delete the whole record rather than a
// character. On Ok it closes the editor and removes the record.
TEST_F(JournalPageTest, DeleteInsideAnOpenEditorAsksToDeleteTheRecord) {
    Seed(JournalTable::CarLog, Record("2012/01/01"));
    Show<CDlgCarLog>();
    grid().SelectRow(1);
    // Column 3 is the car log's text column.
    ASSERT_TRUE(grid().EditCell(1, 3));
    TypeText(EditorKeyTarget(grid()), QStringLiteral("ab"));
    frame.prompts.Queue(PromptAnswer::Ok);
    QTest::keyClick(EditorKeyTarget(grid()), Qt::Key_Delete);
    EXPECT_EQ(frame.prompts.Texts(),
              QStringList{"记录【1-2012/01/01】将会被删除且不可恢复，确认要删除吗？"});
    EXPECT_EQ(grid().ActiveEditor(), nullptr);
    EXPECT_TRUE(Stored(JournalTable::CarLog).empty());
    EXPECT_EQ(Column(0), (QStringList{"", "2 *"}));
}

// Picking a new date re-sorts the rows. The moved record stays selected in its new row, found
// through its record id in hidden column 6.
TEST_F(JournalPageTest, AChangedDateMovesTheRowIntoDateOrderAndKeepsItSelected) {
    Seed(JournalTable::Accident, Record("2012/01/01", 0, 1));
    // Seed returns the record id, used below to find the row after it moves.
    const QString moved = Seed(JournalTable::Accident, Record("2012/02/01", 0, 2));
    Seed(JournalTable::Accident, Record("2012/03/01", 0, 3));
    Show<CDlgAccident>();

    // The date 2012/03/09 sorts after 2012/03/01, so the record from row 2 moves to row 3.
    PickDate(2, 1, QDate(2012, 3, 9));
    EXPECT_EQ(Column(1).mid(1, 3), (QStringList{"2012/01/01", "2012/03/01", "2012/03/09"}));
    EXPECT_EQ(grid().GetItemText(3, 6), moved);
    EXPECT_EQ(grid().GetSelectedCellRange().minRow, 3);
    EXPECT_EQ(grid().GetSelectedCellRange().maxRow, 3);
    EXPECT_EQ(Stored(JournalTable::Accident)[2].DateTimee, QStringLiteral("2012/03/09"));

    // A date picked in the new-record row creates a record of that date.
    PickDate(4, 1, QDate(2011, 12, 24));
    EXPECT_EQ(Column(1).mid(1, 4),
              (QStringList{"2011/12/24", "2012/01/01", "2012/03/01", "2012/03/09"}));
    EXPECT_EQ(grid().GetSelectedCellRange().minRow, 1);
    EXPECT_EQ(grid().GetItemText(5, 0), QStringLiteral("5 *"));
}

// With bit 0 of the mask cleared (63 & ~0x01 = 62), the odometer column gets width zero. Its width
// goes to the other columns, so together they always fill the column area.
TEST_F(JournalPageTest, ClearedOdometerBitHidesTheColumnAndWidensTheRest) {
    Seed(JournalTable::Repair, Record("2012/01/01", 12345.6, 0));
    frame.settings.Sys.OdometerMask = 63 & ~0x01;
    Show<CDlgRepair>(1000);
    // The sum includes zero-width columns, so it equals the grid's column area only if no width is
    // lost.
    const auto shared = [this] {
        int sum = 0;
        for (int c = 0; c < grid().GetColumnCount(); ++c)
            sum += grid().GetColumnWidth(c);
        return sum;
    };
    EXPECT_EQ(grid().GetColumnWidth(2), 0);
    EXPECT_EQ(shared(), grid().ColumnArea());
    const int content = grid().GetColumnWidth(4);
    // The hidden cell still holds its rounded text, so showing the column again needs no reload.
    EXPECT_EQ(grid().GetItemText(1, 2), QStringLiteral("12346 KM"));

    // The setting is read only when the page activates.
    frame.settings.Sys.OdometerMask = 63; // shows at the next activation
    page->OnPageActivate(true);
    EXPECT_GT(grid().GetColumnWidth(2), 0);
    EXPECT_EQ(shared(), grid().ColumnArea());
    // Once the odometer takes space back, the content column narrows.
    EXPECT_LT(grid().GetColumnWidth(4), content);
}

// Provider entries are remembered per car and per journal kind. Both an entry and its
// trailing-blank variant are kept, though both are offered the same way.
TEST_F(JournalPageTest, RememberedInputsAreOfferedPerCarAndClass) {
    Show<CDlgMaintain>();
    // The first entry creates record 1, the second turns the new-record row into record 2, and the
    // third edits record 1 again with a trailing blank.
    Type(1, 5, QStringLiteral("甲店"));
    Type(2, 5, QStringLiteral("乙店"));
    Type(1, 5, QStringLiteral("甲店 "));
    // After two records, row 3 is the new-record row.
    ASSERT_TRUE(grid().EditCell(3, 5));
    auto* combo = qobject_cast<QComboBox*>(grid().ActiveEditor());
    ASSERT_NE(combo, nullptr);
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered << combo->itemText(i);
    // The list is sorted because only the set of entries is checked, not their order.
    offered.sort();
    // Entries are offered without their trailing blanks.
    EXPECT_EQ(offered, (QStringList{"乙店", "甲店", "甲店"}));
    grid().CancelEdit();
    // Once the editor closes, the cell reverts to a plain text cell.
    EXPECT_EQ(grid().GetCellType(3, 5), GridCellKind::Text);

    // Picking an offered entry stores it like typed text.
    ASSERT_TRUE(grid().EditCell(3, 5));
    combo = qobject_cast<QComboBox*>(grid().ActiveEditor());
    combo->setCurrentIndex(combo->findText(QStringLiteral("乙店")));
    PressEnter(grid());
    // back() is the newest record, the one the picked entry created.
    EXPECT_EQ(Stored(JournalTable::Maintain).back().Provider, QStringLiteral("乙店"));

    // Another class on the same car, and the same class on another car.
    Show<CDlgAccessory>();
    ASSERT_TRUE(grid().EditCell(1, 7));
    EXPECT_EQ(qobject_cast<QComboBox*>(grid().ActiveEditor())->count(), 0);
    grid().CancelEdit();
    // A second car is made current, and the maintenance page offers nothing for it.
    frame.Database().SetCurrentCar(
        frame.Database().AddCar(QStringLiteral("车乙")).value_or(QString()));
    Show<CDlgMaintain>();
    ASSERT_TRUE(grid().EditCell(1, 5));
    EXPECT_EQ(qobject_cast<QComboBox*>(grid().ActiveEditor())->count(), 0);
    grid().CancelEdit();
    QStringList first;
    // The first car's maintenance history is untouched and still holds all three entries.
    first = frame.Database().GetInputHistory(car, kHistoryMaintainProvider);
    EXPECT_EQ(first.size(), 3);
}

// Making another car current leaves a hidden page's rows as they are. The next visible activation
// loads that car's records and totals: 7 + 8 = 15.
TEST_F(JournalPageTest, SwitchingTheCarReloadsAtTheNextActivation) {
    Seed(JournalTable::DailyCost, Record("2012/01/01", 0, 5));
    Show<CDlgDayCost>();
    EXPECT_EQ(grid().GetRowCount(), 3);

    const QString other = frame.Database().AddCar(QStringLiteral("车乙")).value_or(QString());
    ASSERT_NE(other, car);
    Seed(JournalTable::DailyCost, Record("2012/02/01", 0, 7), other);
    Seed(JournalTable::DailyCost, Record("2012/02/02", 0, 8), other);
    frame.Database().SetCurrentCar(other);
    // Activating with false keeps the rows of the first car: header, record and new-record row.
    page->OnPageActivate(false); // hidden: keeps the old rows
    EXPECT_EQ(grid().GetRowCount(), 3);
    page->OnPageActivate(true);
    EXPECT_EQ(page->LoadedCar(), other);
    EXPECT_EQ(Column(1).mid(1, 2), (QStringList{"2012/02/01", "2012/02/02"}));
    EXPECT_EQ(frame.totals.DailyCostAmount, 15);
    EXPECT_EQ(page->CaptionText(), QStringLiteral("日常杂费 【合计：▲总金额 15.00 元】"));
}

// Records stored behind the page appear only after a refresh, by F5 or by the context menu's
// refresh entry.
TEST_F(JournalPageTest, F5AndTheMenuRefreshFromTheStore) {
    Show<CDlgCarLog>();
    Seed(JournalTable::CarLog, Record("2012/01/01"));
    // The record seeded after Show is not yet on the grid.
    EXPECT_EQ(grid().GetRowCount(), 2);
    QTest::keyClick(&grid(), Qt::Key_F5);
    EXPECT_EQ(grid().GetRowCount(), 3);

    Seed(JournalTable::CarLog, Record("2012/01/02"));
    // These are the centres of column 3 in record row 1 and in new-record row 2.
    const QPoint onRecord =
        grid().viewport()->mapTo(&grid(), grid().visualRect(grid().Model().IndexOf(1, 3)).center());
    const QPoint onNewRow =
        grid().viewport()->mapTo(&grid(), grid().visualRect(grid().Model().IndexOf(2, 3)).center());
    QStringList shown;
    auto rightClick = [&](const QPoint& at, const QString& pick) {
        // The zero-delay timer is queued before the event is sent. Once the grid has opened its
        // menu, it lists each entry, marks disabled ones with " (off)", then selects the requested
        // entry and presses Return. If no popup is active it does nothing.
        QTimer::singleShot(0, [&, pick] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                shown << action->text() + (action->isEnabled() ? "" : " (off)");
                if (action->text() == pick)
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid().mapToGlobal(at));
        QApplication::sendEvent(grid().viewport(), &event);
    };
    // Off the records the record entries are greyed; 刷新 still refreshes.
    rightClick(onNewRow, QStringLiteral("刷新"));
    // Empty entries are separators. Delete is disabled off the records.
    EXPECT_EQ(shown, (QStringList{"刷新", "", "删除记录 (off)", "", "导出本页…"}));
    shown.clear();
    rightClick(onRecord, QStringLiteral("刷新"));
    EXPECT_EQ(shown, (QStringList{"刷新", "", "删除记录", "", "导出本页…"}));
    // The refresh from the second menu picked up the second seeded record: header, two records and
    // the new-record row.
    EXPECT_EQ(grid().GetRowCount(), 4);
}

// With no current car, every way of starting an edit is refused with the same error message, and
// nothing is stored under an empty car id.
TEST_F(JournalPageTest, WithoutACurrentCarNoEditOpensAndNothingIsStored) {
    // An id the store does not know leaves no current car, as the next check confirms.
    frame.Database().SetCurrentCar(QStringLiteral("no-such-car"));
    ASSERT_TRUE(frame.Database().GetCurrentCarID().value_or(QString()).isEmpty());
    Show<CDlgOil>();
    const QModelIndex amount = grid().Model().IndexOf(1, RefuelColumn::Amount);
    const struct {
        const char* how;
        std::function<void()> begin;
    } ways[] = {
        {"EditCell", [&] { grid().EditCell(1, RefuelColumn::Amount); }},
        {"date cell", [&] { grid().EditCell(1, RefuelColumn::Date); }},
        {"typing",
         [&] {
             grid().setCurrentIndex(amount);
             QTest::keyClick(&grid(), Qt::Key_5);
         }},
        {"F2",
         [&] {
             grid().setCurrentIndex(amount);
             QTest::keyClick(&grid(), Qt::Key_F2);
         }},
        {"double click",
         [&] {
             // On a cell not yet selected, so the click does not begin a
             // delayed edit of its own.
             grid().clearSelection();
             DoubleClick(grid().viewport(), grid().visualRect(amount).center());
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        frame.prompts.Clear();
        way.begin();
        // Pending events are handled, so an edit that begins late still counts.
        QApplication::processEvents();
        EXPECT_EQ(grid().ActiveEditor(), nullptr);
        EXPECT_EQ(frame.prompts.Texts(), QStringList{"没有被选择的车辆！"});
        ASSERT_FALSE(frame.prompts.Requests().empty());
        EXPECT_EQ(frame.prompts.Requests().back().caption, QStringLiteral("Torvolan"));
        EXPECT_EQ(frame.prompts.Requests().back().icon, PromptIcon::Error);
        EXPECT_EQ(Column(0), (QStringList{"", "1 *"}));
        // No record may exist under an empty car id.
        EXPECT_TRUE(frame.Database().ListJournal(JournalTable::Refuel, QString()).value().empty());
    }

    // Once a car is current again the page takes it up and stores for it.
    frame.Database().SetCurrentCar(car);
    page->OnPageActivate(true);
    frame.prompts.Clear();
    Type(1, RefuelColumn::Amount, QStringLiteral("50"));
    EXPECT_TRUE(frame.prompts.Texts().isEmpty());
    ASSERT_EQ(Stored(JournalTable::Refuel).size(), 1u);
    EXPECT_EQ(Stored(JournalTable::Refuel)[0].Amount, 50);
}

// A load that fails on a held lock leaves the page without a car. Even after the lock goes, edits
// are refused with a message until F5 loads the car.
TEST_F(JournalPageTest, APageThatCouldNotReadItsCarTakesNoEditsUntilItHas) {
    const QString locked = QStringLiteral("车辆的记录没有读出（数据库可能正被其他程序使用），"
                                          "请稍后按 F5 刷新后再编辑！");
    // Another program holds the file longer than the page waits.
    frame.Database().SetBusyTimeout(200);
    {
        // The lock lasts 30 s and is released when this scope ends.
        HeldFileLock lock(DatabaseFilePath(), QStringLiteral("fjord"), std::chrono::seconds(30));
        ASSERT_TRUE(lock.Held());
        Show<CDlgOil>();
        EXPECT_FALSE(frame.prompts.Texts().isEmpty()); // the failed reads were reported
    }
    // The lock is gone, but the page still shows no car's records.
    frame.prompts.Clear();
    ClickAndType(grid(), 1, RefuelColumn::Amount, QStringLiteral("50"));
    EXPECT_EQ(grid().ActiveEditor(), nullptr);
    EXPECT_EQ(frame.prompts.Texts().value(0), locked);
    // The refused edit stored nothing, under an empty car id or under the current car.
    EXPECT_TRUE(frame.Database().ListJournal(JournalTable::Refuel, QString()).value().empty());
    EXPECT_TRUE(Stored(JournalTable::Refuel).empty());

    // F5 loads the car; what is typed then is stored for it.
    QTest::keyClick(&grid(), Qt::Key_F5);
    EXPECT_EQ(page->LoadedCar(), car);
    frame.prompts.Clear();
    ClickAndType(grid(), 1, RefuelColumn::Amount, QStringLiteral("50"));
    EXPECT_TRUE(frame.prompts.Texts().isEmpty());
    ASSERT_EQ(Stored(JournalTable::Refuel).size(), 1u);
    EXPECT_EQ(Stored(JournalTable::Refuel)[0].Amount, 50);
    EXPECT_TRUE(frame.Database().ListJournal(JournalTable::Refuel, QString()).value().empty());
}

// A new record that cannot be written while the file is locked stays in its row unstored, with its
// text and "2 *" label. This holds whether the message is answered during the lock or after it
// ends. Return stores it once the file is free.
TEST_F(JournalPageTest, ANewRecordThatCannotBeNumberedIsKeptUnstoredUntilTheFileIsFree) {
    Seed(JournalTable::CarLog, Record("2012/01/01"));
    Show<CDlgCarLog>();
    // Another program holds the file longer than the page waits; the
    // message is answered while it still does, or after it let go.
    frame.Database().SetBusyTimeout(200);
    // In the second pass, the message callback releases the lock while the first message is open.
    for (const bool answeredAfterTheLock : {false, true}) {
        SCOPED_TRACE(answeredAfterTheLock);
        frame.prompts.Clear();
        {
            HeldFileLock lock(DatabaseFilePath(), QStringLiteral("fjord"),
                              std::chrono::seconds(30));
            ASSERT_TRUE(lock.Held());
            if (answeredAfterTheLock)
                frame.prompts.SetWhileOpen([&lock](const PromptRequest&) { lock.Release(); });
            ClickAndType(grid(), 2, 3, QStringLiteral("换了雨刮"));
            // The callback is cleared, so later messages do not touch the released lock.
            frame.prompts.SetWhileOpen({});
        }
        // One message saying what and why, then the engine's own once.
        const QStringList texts = frame.prompts.Texts();
        // There is the page's own message and then the database engine's.
        ASSERT_EQ(texts.size(), 2);
        EXPECT_TRUE(texts[0].startsWith("新记录没有保存：数据文件正被其他程序使用。"))
            << texts[0].toStdString();
        EXPECT_TRUE(texts[1].contains("database is locked")) << texts[1].toStdString();
        EXPECT_EQ(frame.prompts.Requests()[0].caption, QStringLiteral("Torvolan"));
        ASSERT_EQ(Stored(JournalTable::CarLog).size(), 1u);
        EXPECT_EQ(grid().GetItemText(2, 3), QStringLiteral("换了雨刮"));
        EXPECT_EQ(grid().GetItemText(2, 0), QStringLiteral("2 *"));
    }
    // The file is free: Return on the row stores what it holds, numbered.
    frame.prompts.Clear();
    // Return on the row stores it now. The id is taken only at this point, after the seeded
    // record's.
    QTest::keyClick(KeyTarget(grid()), Qt::Key_Return);
    EXPECT_TRUE(frame.prompts.Texts().isEmpty());
    const auto rows = Stored(JournalTable::CarLog);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Mark, QStringLiteral("换了雨刮"));
    EXPECT_EQ(rows[1].RecID, QStringLiteral("0000002"));
    EXPECT_EQ(grid().GetItemText(2, 0), QStringLiteral("2"));
    EXPECT_EQ(grid().GetItemText(3, 0), QStringLiteral("3 *"));
}

// A refused write is reported once by the page and once by the database engine. The new-record row
// keeps the typed text.
TEST_F(JournalPageTest, ARefusedWriteIsToldOncePerEntry) {
    Seed(JournalTable::Repair, Record("2012/01/01", 0, 10));
    Show<CDlgRepair>();
    // The file takes no writes (as a full disk or a read-only file refuses them).
    ASSERT_TRUE(frame.Database().Connection().ExecuteQuietly("PRAGMA query_only = 1"));

    ClickAndType(grid(), 2, 4, QStringLiteral("更换刹车片"));
    const QStringList texts = frame.prompts.Texts();
    ASSERT_EQ(texts.size(), 2) << texts.join('\n').toStdString();
    EXPECT_TRUE(texts[0].startsWith("新记录没有保存：数据文件是只读的。"))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith("Warning: Execute")) << texts[1].toStdString();
    EXPECT_EQ(Stored(JournalTable::Repair).size(), 1u);
    EXPECT_EQ(grid().GetItemText(2, 4), QStringLiteral("更换刹车片"));
}

// A load that fails on a held lock gives two messages and a caption asking for F5. Later keys on
// the page are refused with a single message, and after F5 the caption no longer asks.
TEST_F(JournalPageTest, AFailedLoadIsToldOnceAndTheCaptionSaysToPressF5) {
    frame.Database().SetBusyTimeout(200);
    {
        HeldFileLock lock(DatabaseFilePath(), QStringLiteral("fjord"), std::chrono::seconds(30));
        ASSERT_TRUE(lock.Held());
        Show<CDlgRepair>();
    }
    const QStringList texts = frame.prompts.Texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("车辆的记录没有读出：数据文件正被其他程序使用。"
                                       "页面是空的，请稍后按 F5 刷新！"));
    EXPECT_TRUE(texts[1].startsWith("Warning: Execute")) << texts[1].toStdString();
    EXPECT_TRUE(page->CaptionText().endsWith(QStringLiteral("（记录没有读出，请按 F5 刷新）")));
    // Keys on the page are refused, said once.
    frame.prompts.Clear();
    // Two refused entries produce only one message between them.
    ClickAndType(grid(), 1, 3, QStringLiteral("5"));
    ClickAndType(grid(), 1, 4, QStringLiteral("x"));
    EXPECT_EQ(frame.prompts.Texts().size(), 1);
    QTest::keyClick(&grid(), Qt::Key_F5);
    EXPECT_FALSE(page->CaptionText().contains(QStringLiteral("F5")));
}

// Without SetBusyTimeout, the page waits out a 300 ms lock. It loads with no message and stores
// edits for the current car.
TEST_F(JournalPageTest, ALockShorterThanTheTimeOutIsWaitedFor) {
    Seed(JournalTable::Refuel, Record("2012/01/01", 100, 30));
    {
        HeldFileLock lock(DatabaseFilePath(), QStringLiteral("fjord"),
                          std::chrono::milliseconds(300));
        ASSERT_TRUE(lock.Held());
        Show<CDlgOil>();
    }
    EXPECT_TRUE(frame.prompts.Texts().isEmpty());
    // Three rows means the header, the seeded record and the new-record row.
    EXPECT_EQ(grid().GetRowCount(), 3);
    ClickAndType(grid(), 2, RefuelColumn::Amount, QStringLiteral("50"));
    ASSERT_EQ(Stored(JournalTable::Refuel).size(), 2u);
    EXPECT_EQ(Stored(JournalTable::Refuel)[1].Amount, 50);
    EXPECT_EQ(Stored(JournalTable::Refuel)[1].CarID, car);
}

// With the store closed, an edit of a stored record shows the stored value again. The new-record
// row keeps its typed text, each failed write gives one message, and the caption total stays.
TEST_F(JournalPageTest, AStoreFailureIsReportedAndTheRowShowsWhatIsStored) {
    Seed(JournalTable::Repair, Record("2012/01/01", 0, 10));
    Show<CDlgRepair>();
    frame.Database().Close();

    Type(1, 3, QStringLiteral("20"));
    EXPECT_EQ(grid().GetItemText(1, 3), QStringLiteral("￥ 10.00"));
    // The new-record row keeps what was typed, to be stored once it can be.
    Type(2, 4, QStringLiteral("新记录"));
    EXPECT_EQ(grid().GetItemText(2, 4), QStringLiteral("新记录"));
    EXPECT_EQ(grid().GetItemText(2, 0), QStringLiteral("2 *"));
    EXPECT_EQ(grid().GetRowCount(), 3);
    EXPECT_EQ(frame.prompts.Texts(),
              (QStringList{"数据库没有打开，记录没有保存！", "数据库没有打开，记录没有保存！"}));
    EXPECT_EQ(frame.prompts.Requests().front().caption, QStringLiteral("Torvolan"));
    EXPECT_EQ(page->CaptionText(), QStringLiteral("维修记录 【合计：▲总金额 10.00 元】"));
}

} // namespace
