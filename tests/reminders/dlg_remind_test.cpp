// The reminders page and the maintenance page completing a reminder, driven
// through the real grid, its editors, keys and context menu.

#include "journals/dlg_maintain.h"
#include "kit/page_key_filter.h"
#include "platform/app_paths.h"
#include "reminders/dlg_remind.h"
#include "reminders/reminder_cells.h"
#include "reminders/reminder_schedule.h"
#include "support/grid_test_helpers.h"
#include "support/held_file_lock.h"
#include "support/test_frame.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <memory>

namespace {

namespace C = ReminderCol;

// Drives the reminders page CDlgRemind through its real grid, cell editors, keys and context menu
// against a TestFrame whose database has one current car. Show builds a fresh page, hands it to
// the key filter so Delete and F5 reach it, and activates it, which is when rows are loaded. Seed
// and AddOdometerEntry write straight to the database, so they must run before Show, a
// reactivation or F5 for the page to see them. Stored reads the car's reminders back to check what
// the grid wrote. Status texts are 未到期 not due, 即将到期 due soon, 已过期 overdue and 已完成 done.
class RemindPageTest : public ::testing::Test {
protected:
    void SetUp() override { car = frame.AddCurrentCar(QStringLiteral("小白")); }

    CDlgRemind& Show() {
        // Assigning a new page destroys any earlier one, so each Show starts from a freshly loaded
        // page.
        page = std::make_unique<CDlgRemind>(frame);
        keys.SetPage(page.get());
        page->resize(1100, 500);
        page->show();
        // Activation loads the car's reminders and odometer; tests that change the database later
        // call this again or press F5.
        page->OnPageActivate(true);
        return *page;
    }

    CGridCtrl& grid() { return page->Grid(); }

    // Row 0 is the header row and the last row is the entry row marked with "*", so both are part
    // of the returned list.
    QStringList Column(int column) {
        QStringList texts;
        for (int r = 0; r < grid().GetRowCount(); ++r)
            texts << grid().GetItemText(r, column);
        return texts;
    }

    std::vector<REMINDERREC> Stored() {
        // A failed read yields an empty list here, so with a closed database the test sees no
        // reminders rather than an error.
        return frame.Database().ListReminders(car).value_or(std::vector<REMINDERREC>());
    }

    QString Seed(REMINDERREC reminder) {
        reminder.CarID = car;
        // Ids come from the database's per-table sequence, seven digits with leading zeros, as the
        // store tests show.
        reminder.RecID = frame.Database().GetNewRecID("Reminder");
        // Uses EXPECT so the id is still returned when the insert fails and the test reports the
        // failure where it checks.
        EXPECT_EQ(frame.Database().InsertReminder(reminder), InsertResult::Inserted);
        return reminder.RecID;
    }

    // Due by 2012/03/01 or 15000 KM, every 6 months or 5000 KM.
    static REMINDERREC OilReminder() {
        REMINDERREC oil;
        oil.Content = "更换机油";
        oil.DueDate = "2012/03/01";
        oil.DueMiles = 15000;
        oil.RepeatMonths = 6;
        oil.RepeatMiles = 5000;
        return oil;
    }

    void AddOdometerEntry(double miles) {
        JOURNALREC record;
        record.CarID = car;
        record.DateTimee = "2012/03/01";
        record.Miles = miles;
        // A CarLog entry raises the car's odometer, which is the highest reading across the
        // profile and journals.
        record.RecID = frame.Database().GetNewRecID(JournalTable::CarLog);
        ASSERT_EQ(frame.Database().InsertJournalRecord(JournalTable::CarLog, record),
                  InsertResult::Inserted);
    }

    // Right-clicks the cell and picks the menu entry (none: just looks);
    // returns the entries the menu showed.
    QStringList PickFromMenu(int row, int column, const QString& pick) {
        QStringList shown;
        // Aims at the centre of the cell so the page's menu handler finds that row under the
        // pointer.
        const QPoint at = grid().viewport()->mapTo(
            &grid(), grid().visualRect(grid().Model().IndexOf(row, column)).center());
        // The zero timer fires once the popup is open and waiting for input, letting the lambda
        // read and drive it; separators show as empty text and disabled entries get " (off)".
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                shown << action->text() + (action->isEnabled() ? "" : " (off)");
                if (action->text() == pick)
                    menu->setActiveAction(action);
            }
            // An empty pick closes the menu without triggering anything; otherwise Return triggers
            // the entry made active above.
            if (pick.isEmpty())
                menu->close();
            else
                QTest::keyClick(menu, Qt::Key_Return);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid().mapToGlobal(at));
        QApplication::sendEvent(grid().viewport(), &event);
        // Lets whatever the picked entry queued finish before the test reads the grid and store.
        QApplication::processEvents();
        return shown;
    }

    TestFrame frame; // today is 2012/03/15
    QString car;
    std::unique_ptr<CDlgRemind> page;
    // Delete and F5 reach the page as the main view hands them on.
    CPageKeyFilter keys;
};

TEST_F(RemindPageTest, TypingIntoTheEntryRowStoresAReminderAndShowsItsStatus) {
    Show();
    // Before any record, column 0 holds the empty header cell and the entry row numbered 1 with a
    // star.
    EXPECT_EQ(Column(0), (QStringList{"", "1 *"}));
    EXPECT_EQ(grid().GetItemText(0, C::Content), "内容");
    EXPECT_EQ(grid().GetItemText(0, C::Status), "状态");
    EXPECT_EQ(grid().GetColumnWidth(C::RecId), 0);
    EXPECT_EQ(page->CaptionText(), "提醒事项 【▲已过期 0 项 ▲即将到期 0 项】");

    // Typing into the entry row stores a reminder at once and a new entry row "2 *" is appended.
    ClickAndType(grid(), 1, C::Content, "更换机油");
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].Content, "更换机油");
    EXPECT_EQ(Column(0), (QStringList{"", "1", "2 *"}));
    // A reminder with neither date nor reading is never due, so it shows not due.
    EXPECT_EQ(grid().GetItemText(1, C::Status), "未到期");
    QStringList remembered;
    // The typed content is also kept in the car's input history under kHistoryReminderContent.
    remembered = frame.Database().GetInputHistory(car, kHistoryReminderContent);
    EXPECT_EQ(remembered, QStringList{"更换机油"});

    TypeIntoCell(grid(), 1, C::DueDate, "2012-4-1");
    TypeIntoCell(grid(), 1, C::DueMiles, "15,000");
    TypeIntoCell(grid(), 1, C::RepeatMonths, "6");
    TypeIntoCell(grid(), 1, C::RepeatMiles, "5000");
    TypeIntoCell(grid(), 1, C::Mark, "全合成");
    // "2012-4-1" is stored and shown as "2012/04/01" and "15,000" as "15000 KM": dates get slashes
    // and padding, readings lose the comma and gain the unit.
    EXPECT_EQ(grid().GetItemText(1, C::DueDate), "2012/04/01");
    EXPECT_EQ(grid().GetItemText(1, C::DueMiles), "15000 KM");
    EXPECT_EQ(grid().GetItemText(1, C::RepeatMonths), "6");
    EXPECT_EQ(grid().GetItemText(1, C::RepeatMiles), "5000 KM");
    // Today is 2012/03/15, 17 days before 2012/04/01, which is inside the 30-day default window,
    // so the status turns due soon in orange.
    EXPECT_EQ(grid().GetItemText(1, C::Status), "即将到期") << "17 days before the date";
    EXPECT_EQ(grid().GetItemFgColour(1, C::Status), QColor(214, 120, 0));
    EXPECT_EQ(page->CaptionText(), "提醒事项 【▲已过期 0 项 ▲即将到期 1 项】");
    const REMINDERREC stored = Stored()[0];
    EXPECT_EQ(stored.DueDate, "2012/04/01");
    EXPECT_DOUBLE_EQ(stored.DueMiles, 15000);
    EXPECT_DOUBLE_EQ(stored.RepeatMonths, 6);
    EXPECT_DOUBLE_EQ(stored.RepeatMiles, 5000);
    EXPECT_EQ(stored.Mark, "全合成");
    // None of the edits above raised a prompt; the join shows any that did.
    EXPECT_TRUE(frame.prompts.Texts().isEmpty()) << frame.prompts.Texts().join('|').toStdString();

    // A second reminder in the new entry row, typed straight after a click.
    ClickAndType(grid(), 2, C::DueMiles, "40000");
    EXPECT_EQ(Column(0), (QStringList{"", "1", "2", "3 *"}));
    ASSERT_EQ(Stored().size(), 2u);
    EXPECT_DOUBLE_EQ(Stored()[1].DueMiles, 40000);
    // Only the reading was typed, so the second reminder keeps an empty date.
    EXPECT_TRUE(Stored()[1].DueDate.isEmpty());
}

TEST_F(RemindPageTest, BadCellInputIsRefusedAndAnEmptiedCellClearsTheValue) {
    REMINDERREC reminder;
    reminder.Content = "年检";
    reminder.DueDate = "2012/03/10";
    reminder.DueMiles = 15000;
    Seed(reminder);
    Show();
    // The due date 2012/03/10 is before today, so the row is overdue and shown in red.
    EXPECT_EQ(grid().GetItemText(1, C::Status), "已过期");
    EXPECT_EQ(grid().GetItemFgColour(1, C::Status), QColor(210, 0, 0));

    struct Case {
        int column;
        const char* typed;
        const char* shown; // the cell keeps what it had
        const char* message;
    };
    // Each case is refused: 30 February does not exist, free words are no date, 1899/12/31 lies
    // below the accepted range, readings may not be negative and 1e13 is too large.
    const Case cases[] = {
        {C::DueDate, "2012/02/30", "2012/03/10", "日期无效"},
        {C::DueDate, "下周一", "2012/03/10", "日期无效"},
        {C::DueDate, "1899/12/31", "2012/03/10", "日期无效"},
        {C::DueMiles, "-5", "15000 KM", "不小于 0"},
        {C::DueMiles, "1e13", "15000 KM", "数值太大"},
    };
    for (const Case& c : cases) {
        frame.prompts.Clear();
        TypeIntoCell(grid(), 1, c.column, QString::fromUtf8(c.typed));
        // A refused value leaves the cell showing what it had and raises exactly one prompt naming
        // the reason.
        EXPECT_EQ(grid().GetItemText(1, c.column), QString::fromUtf8(c.shown)) << c.typed;
        ASSERT_EQ(frame.prompts.Texts().size(), 1) << c.typed;
        EXPECT_TRUE(frame.prompts.Texts()[0].contains(QString::fromUtf8(c.message))) << c.typed;
    }
    // Refused input never reaches the store.
    EXPECT_EQ(Stored()[0].DueDate, "2012/03/10");
    EXPECT_DOUBLE_EQ(Stored()[0].DueMiles, 15000);

    // Emptying the date leaves the reminder to the odometer alone.
    frame.prompts.Clear();
    TypeIntoCell(grid(), 1, C::DueDate, "");
    EXPECT_EQ(grid().GetItemText(1, C::DueDate), "");
    EXPECT_TRUE(Stored()[0].DueDate.isEmpty());
    EXPECT_EQ(grid().GetItemText(1, C::Status), "未到期");
    // A reading of 0 counts as no reading, so the cell shows empty while 0 is stored.
    TypeIntoCell(grid(), 1, C::DueMiles, "0");
    EXPECT_EQ(grid().GetItemText(1, C::DueMiles), "") << "0 is no reading";
    EXPECT_DOUBLE_EQ(Stored()[0].DueMiles, 0);
    EXPECT_TRUE(frame.prompts.Texts().isEmpty());
}

TEST_F(RemindPageTest, StatusFollowsTheCarsOdometerAndItsOwnWindow) {
    REMINDERREC tyres;
    tyres.Content = "轮胎换位";
    tyres.DueMiles = 20000;
    Seed(tyres);
    Show();
    EXPECT_EQ(grid().GetItemText(1, C::Status), "未到期");

    // With the odometer at 19000 the reminder due at 20000 is 1000 km away, exactly the default
    // window, so it becomes due soon once the page reloads.
    AddOdometerEntry(19000);
    page->OnPageActivate(true);
    EXPECT_EQ(grid().GetItemText(1, C::Status), "即将到期");
    // A 500 km window of its own replaces the default, and 1000 km short is outside it, so the
    // status goes back to not due.
    TypeIntoCell(grid(), 1, C::WarnMiles, "500");
    EXPECT_EQ(grid().GetItemText(1, C::Status), "未到期") << "its own window is narrower";
    EXPECT_DOUBLE_EQ(Stored()[0].WarnMiles, 500);

    // Widening the program's window to 3000 km makes no difference here because the new reading of
    // 20000 reaches the due reading, so F5 shows overdue.
    frame.settings.Reminders.Miles = 3000;
    AddOdometerEntry(20000);
    QTest::keyClick(&grid(), Qt::Key_F5);
    EXPECT_EQ(grid().GetItemText(1, C::Status), "已过期");
    EXPECT_EQ(page->CaptionText(), "提醒事项 【▲已过期 1 项 ▲即将到期 0 项】");
}

TEST_F(RemindPageTest, MarkDoneSetsTheNextDueOrRetiresAndDeleteAsksFirst) {
    Seed(OilReminder());
    REMINDERREC inspection;
    inspection.Content = "年检";
    inspection.DueDate = "2012/03/20";
    Seed(inspection);
    AddOdometerEntry(15210);
    Show();
    // Oil is due at 15000 km and the odometer reads 15210, so it is overdue; the inspection is 5
    // days ahead, so it is due soon.
    EXPECT_EQ(Column(C::Status).mid(1, 2), (QStringList{"已过期", "即将到期"}));

    // On the entry row the record entries are greyed.
    EXPECT_EQ(PickFromMenu(3, C::Content, QString()),
              (QStringList{"刷新", "", "标记完成 (off)", "删除记录 (off)"}));

    // The entry acts on the row under the pointer, not the selected one,
    // and selects it first.
    grid().SelectRow(2);
    // Row 2 was selected but the right-click on row 1 completes row 1 and moves the selection
    // there.
    EXPECT_EQ(PickFromMenu(1, C::Content, "标记完成"),
              (QStringList{"刷新", "", "标记完成", "删除记录"}));
    EXPECT_EQ(grid().GetSelectedCellRange().minRow, 1);
    // Stored()[1] is the inspection, which is not touched by completing row 1.
    EXPECT_EQ(Stored()[1].DoneDate, QString());
    // The next due is counted from the completion: 2012/03/15 plus 6 months is 2012/09/15, and
    // 15210 plus 5000 km is 20210.
    EXPECT_EQ(grid().GetItemText(1, C::DueDate), "2012/09/15");
    EXPECT_EQ(grid().GetItemText(1, C::DueMiles), "20210 KM");
    EXPECT_EQ(grid().GetItemText(1, C::Status), "未到期");
    EXPECT_EQ(Stored()[0].DoneDate, "2012/03/15");
    EXPECT_EQ(Stored()[0].DueDate, "2012/09/15");

    grid().SelectRow(1);
    // The inspection has no repeat, so completing it retires it: shown as done in grey and no
    // longer counted in the caption.
    PickFromMenu(2, C::Content, "标记完成");
    EXPECT_EQ(grid().GetItemText(2, C::Status), "已完成");
    EXPECT_EQ(grid().GetItemFgColour(2, C::Status), QColor(128, 128, 128));
    EXPECT_TRUE(IsRetired(Stored()[1]));
    EXPECT_EQ(page->CaptionText(), "提醒事项 【▲已过期 0 项 ▲即将到期 0 项】");
    // Still retired after a reload.
    page->RefreshPage();
    EXPECT_EQ(grid().GetItemText(2, C::Status), "已完成");

    grid().SelectRow(3);
    // Row 3 is the entry row, so Delete finds no record and asks for one to be selected.
    QTest::keyClick(&grid(), Qt::Key_Delete);
    EXPECT_EQ(frame.prompts.Texts(), QStringList{"请首先选择要删除的记录！"});
    frame.prompts.Clear();
    grid().SelectRow(2);
    // Cancel on the confirmation keeps the record; the message names the row number and content.
    frame.prompts.Queue(PromptAnswer::Cancel);
    QTest::keyClick(&grid(), Qt::Key_Delete);
    EXPECT_EQ(frame.prompts.Texts(),
              QStringList{"记录【2-年检】将会被删除且不可恢复，确认要删除吗？"});
    EXPECT_EQ(Stored().size(), 2u);
    frame.prompts.Queue(PromptAnswer::Ok);
    QTest::keyClick(&grid(), Qt::Key_Delete);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].Content, "更换机油");
    // Only the remaining record and the entry row are left, and the entry row keeps the number 3.
    EXPECT_EQ(Column(0), (QStringList{"", "1", "3 *"}));
}

TEST_F(RemindPageTest, EscapeInTheContentListPutsBackWhatIsStored) {
    Seed(OilReminder());
    Show();
    // The content column edits through a combo box, fed by the input history.
    ASSERT_TRUE(grid().EditCell(1, C::Content));
    ASSERT_NE(qobject_cast<QComboBox*>(grid().ActiveEditor()), nullptr);
    TypeText(EditorKeyTarget(grid()), QStringLiteral("刹车油"));
    // Escape throws away the typed text: the editor closes, the cell turns back to plain text with
    // the stored content, and nothing is written.
    QTest::keyClick(EditorKeyTarget(grid()), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(grid().ActiveEditor(), nullptr);
    EXPECT_EQ(grid().GetItemText(1, C::Content), "更换机油");
    EXPECT_EQ(grid().GetCellType(1, C::Content), GridCellKind::Text);
    EXPECT_EQ(Stored()[0].Content, "更换机油");
    EXPECT_TRUE(frame.prompts.Texts().isEmpty());
}

TEST_F(RemindPageTest, StoreAndDeleteFailuresAreReportedAndTheRowsShowWhatIsStored) {
    Seed(OilReminder());
    Show();
    // With the database closed every write fails, which the following edits rely on.
    frame.Database().Close();

    TypeIntoCell(grid(), 1, C::DueMiles, "20000");
    // The failed update puts back the stored value, so the cell shows 15000 KM again.
    EXPECT_EQ(grid().GetItemText(1, C::DueMiles), "15000 KM");
    // The new-record row keeps what was typed, to be stored once it can be.
    TypeIntoCell(grid(), 2, C::Mark, "新提醒");
    EXPECT_EQ(grid().GetItemText(2, C::Mark), "新提醒");
    EXPECT_EQ(Column(0), (QStringList{"", "1", "2 *"}));
    // One identical error prompt for each failed write, the update and the new-record insert.
    EXPECT_EQ(frame.prompts.Texts(),
              (QStringList{"数据库没有打开，记录没有保存！", "数据库没有打开，记录没有保存！"}));
    EXPECT_EQ(frame.prompts.Requests().front().caption, QStringLiteral("Torvolan"));
    EXPECT_EQ(frame.prompts.Requests().front().icon, PromptIcon::Error);
    // The caption still counts the reminder loaded earlier: due 2012/03/01 is before today, so one
    // overdue.
    EXPECT_EQ(page->CaptionText(), "提醒事项 【▲已过期 1 项 ▲即将到期 0 项】");

    frame.prompts.Clear();
    grid().SelectRow(1);
    frame.prompts.Queue(PromptAnswer::Ok);
    QTest::keyClick(&grid(), Qt::Key_Delete);
    // The confirmation is asked first; only after Ok does the delete fail and report it, and the
    // row stays.
    EXPECT_EQ(frame.prompts.Texts(),
              (QStringList{"记录【1-更换机油】将会被删除且不可恢复，确认要删除吗？",
                           "数据库没有打开，记录没有删除！"}));
    EXPECT_EQ(Column(0), (QStringList{"", "1", "2 *"}));
}

TEST_F(RemindPageTest, WithoutACarOrItsRemindersNoEditOpens) {
    // With no matching car, any edit is refused with an error prompt and nothing is stored under
    // any car.
    frame.Database().SetCurrentCar(QStringLiteral("no-such-car"));
    Show();
    ClickAndType(grid(), 1, C::Content, "x");
    EXPECT_EQ(grid().ActiveEditor(), nullptr);
    EXPECT_EQ(frame.prompts.Texts(), QStringList{"没有被选择的车辆！"});
    EXPECT_EQ(frame.prompts.Requests().back().icon, PromptIcon::Error);
    EXPECT_TRUE(frame.Database().ListReminders(QString()).value().empty());

    // Another program holds the file longer than the page waits.
    frame.Database().SetCurrentCar(car);
    // The page waits only 200 ms while the lock is held for 30 s, so the F5 inside the block
    // cannot read the reminders.
    frame.Database().SetBusyTimeout(200);
    {
        HeldFileLock lock(DatabaseFilePath(), QStringLiteral("fjord"), std::chrono::seconds(30));
        ASSERT_TRUE(lock.Held());
        QTest::keyClick(&grid(), Qt::Key_F5);
    }
    frame.prompts.Clear();
    // After the lock is gone the page still refuses edits until it has read the reminders, and it
    // asks for F5.
    ClickAndType(grid(), 1, C::DueMiles, "5");
    EXPECT_EQ(grid().ActiveEditor(), nullptr);
    EXPECT_EQ(frame.prompts.Texts(),
              QStringList{"车辆的提醒事项没有读出（数据库可能正被其他程序使用），"
                          "请稍后按 F5 刷新后再编辑！"});
    EXPECT_TRUE(Stored().empty());

    // F5 loads the car's reminders; what is typed then is stored for it.
    QTest::keyClick(&grid(), Qt::Key_F5);
    frame.prompts.Clear();
    ClickAndType(grid(), 1, C::DueMiles, "1000");
    EXPECT_TRUE(frame.prompts.Texts().isEmpty());
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_DOUBLE_EQ(Stored()[0].DueMiles, 1000);
}

TEST_F(RemindPageTest, AMaintenanceEntryNamingAReminderCompletesIt) {
    Seed(OilReminder());
    REMINDERREC brakes;
    brakes.Content = "刹车油";
    brakes.DueDate = "2012/03/01";
    Seed(brakes);

    CDlgMaintain maintain(frame);
    maintain.resize(1000, 400);
    maintain.show();
    maintain.OnPageActivate(true);
    CGridCtrl& journal = maintain.Grid();
    // Columns 2 and 4 of the maintenance grid are used here as its odometer and content cells.
    const int odometer = 2, content = 4;
    // Typing the odometer stores the maintenance entry, but with no content yet no reminder is
    // completed.
    ClickAndType(journal, 1, odometer, "15210");
    ASSERT_EQ(frame.Database().ListJournal(JournalTable::Maintain, car).value().size(), 1u);
    EXPECT_TRUE(Stored()[0].DoneDate.isEmpty()) << "no content yet";
    // The content contains 更换机油, so the oil reminder is completed at today's date with reading
    // 15210: next due 2012/09/15 and 20210 km.
    TypeIntoCell(journal, 1, content, "小保养：更换机油、机滤");

    const std::vector<REMINDERREC> after = Stored();
    EXPECT_EQ(after[0].DoneDate, "2012/03/15");
    EXPECT_EQ(after[0].DueDate, "2012/09/15");
    EXPECT_DOUBLE_EQ(after[0].DueMiles, 20210);
    EXPECT_TRUE(after[1].DoneDate.isEmpty()) << "刹车油 was not named";

    Show();
    // The brake reminder was not named, so its date 2012/03/01 still leaves it overdue.
    EXPECT_EQ(Column(C::Status).mid(1, 2), (QStringList{"未到期", "已过期"}));
}

TEST(ReminderCellsTest, CellsReadAndShowAsTheStoreKeepsThem) {
    struct Case {
        int column;
        const char* typed;
        const char* shown;
        bool refused;
    };
    // A blank date is accepted as empty, month 13 is refused, "15000.4" is rounded to a whole
    // reading, full-width digits are read, "abc" yields an empty cell without a refusal, months
    // drop the fraction, negative or huge values are refused, and content is kept exactly as
    // typed.
    const Case cases[] = {
        {C::DueDate, "2026/3/1", "2026/03/01", false},
        {C::DueDate, " ", "", false},
        {C::DueDate, "2026/13/01", "", true},
        {C::DueMiles, "15000.4", "15000 KM", false},
        {C::DueMiles, "１２３４５", "12345 KM", false},
        {C::DueMiles, "", "", false},
        {C::DueMiles, "abc", "", false},
        {C::RepeatMonths, "6.4", "6", false},
        {C::WarnDays, "-1", "", true},
        {C::RepeatMiles, "2e12", "", true},
        {C::Content, "  机油 ", "  机油 ", false},
    };
    for (const Case& c : cases) {
        const ReminderCellEdit edit = NormaliseReminderCell(c.column, QString::fromUtf8(c.typed));
        EXPECT_EQ(!edit.refusal.isEmpty(), c.refused) << c.typed;
        // Refused cases check only that a refusal was given.
        if (!c.refused) {
            EXPECT_EQ(edit.text, QString::fromUtf8(c.shown)) << c.typed;
        }
    }
    // Seven pixels a character makes the column widths predictable without a font.
    const TextWidthFunction sevenEach = [](const QString& text) {
        return static_cast<int>(text.size()) * 7;
    };
    const std::vector<int> wide = ReminderColumnWidths(1000, sevenEach);
    // The widths always fill the given total exactly, and the record id column is hidden with
    // width 0.
    EXPECT_EQ(std::accumulate(wide.begin(), wide.end(), 0), 1000);
    EXPECT_EQ(wide[C::RecId], 0);
    const std::vector<int> narrow = ReminderColumnWidths(500, sevenEach);
    EXPECT_LT(narrow[C::Mark], wide[C::Mark]);
    // "9999999 KM" is 10 characters, so 70 pixels keeps the widest reading whole even when the
    // total is small.
    EXPECT_GE(narrow[C::DueMiles], 10 * 7) << "9999999 KM shows whole";
}

} // namespace
