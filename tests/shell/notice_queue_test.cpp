/*
 * Tests the notice queue through its public calls. Added reminders are stamped with the clock's
 * time of day and join the queue only at the next RefreshQueue, and TakeNext walks a cursor round
 * that queue, wrapping at the end. On a refresh, acknowledged entries leave the queue with their
 * mark cleared and the cursor keeps its place; retired entries, and any entries equal to them,
 * leave for good. Footers are built from each unit's kind and minute of day, so a test must
 * refresh after adding before it takes or inspects entries.
 */
#include "shell/notice_queue.h"

#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace {

TEST(RemindTest, SystemReminderIsStampedAndFooterFormatted) {
    // The fixed clock reads 9:05:40. TimeOfDay holds minutes since midnight, so it is 9 * 60 + 5 =
    // 545 and the seconds are dropped.
    CRemind remind(FixedClock(QDateTime(QDate(2012, 3, 15), QTime(9, 5, 40))));
    const CRemindUnit& unit = remind.AddSystemReminder("升级提示", "text");
    EXPECT_EQ(unit.TimeOfDay, 9 * 60 + 5);
    // System reminders get a nonzero Kind; the event reminders below get 0, and the footer's label
    // follows the kind.
    EXPECT_NE(unit.Kind, 0);
    EXPECT_FALSE(unit.Acknowledged);
    // The hour has no leading zero and the minute has two digits, so 545 minutes gives 9:05.
    EXPECT_EQ(ReminderFooter(unit), QStringLiteral("[系统信息 9:05]"));

    CRemindUnit event;
    // The last minute of the day, 1439, formats as 23:59.
    event.TimeOfDay = 23 * 60 + 59;
    EXPECT_EQ(ReminderFooter(event), QStringLiteral("[事件提醒 23:59]"));
}

TEST(RemindTest, NewEntriesWaitForTheNextRefreshAndAreQueuedOnce) {
    CRemind remind(SystemClock());
    remind.AddSystemReminder("a", "1");
    // Adding alone queues nothing, so TakeNext gives null until a refresh moves new entries in.
    EXPECT_EQ(remind.TakeNext(), nullptr) << "nothing is queued before the refresh";
    remind.RefreshQueue();
    // A second refresh with nothing new must not queue the same entry twice.
    remind.RefreshQueue();
    ASSERT_EQ(remind.Queue().size(), 1u);
    remind.AddSystemReminder("b", "2");
    // A later entry is appended behind those already queued, keeping the order in which they were
    // added.
    remind.RefreshQueue();
    ASSERT_EQ(remind.Queue().size(), 2u);
    EXPECT_EQ(remind.Queue().front()->Title, "a");
    EXPECT_EQ(remind.Queue().back()->Title, "b");
}

TEST(RemindTest, CursorWalksTheQueueAndStartsOverAfterTheLast) {
    CRemind remind(SystemClock());
    for (const char* title : {"a", "b", "c"})
        remind.AddSystemReminder(title, "");
    remind.RefreshQueue();
    QStringList shown;
    // There are seven takes over three entries: after c the cursor wraps to the front, so the
    // fourth and seventh takes give a again.
    for (int i = 0; i < 7; ++i)
        shown << remind.TakeNext()->Title;
    EXPECT_EQ(shown, QStringList({"a", "b", "c", "a", "b", "c", "a"}));

    // A single notice comes back every time.
    CRemind single(SystemClock());
    single.AddSystemReminder("only", "");
    single.RefreshQueue();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(single.TakeNext()->Title, "only");
}

TEST(RemindTest, AcknowledgedEntryLeavesTheQueueAndTheCursorMovesOn) {
    struct Case {
        const char* name;
        int taken;        // TakeNext calls before b is acknowledged
        QString expected; // the entry at the cursor after the refresh ("" = none)
    };
    const Case cases[] = {
        {"cursor on the removed element moves to the next", 1, "c"},
        {"cursor elsewhere stays", 2, "c"},
        {"cursor before the removed element stays", 0, ""},
    };
    // Each case builds a fresh a, b, c queue and acknowledges b. After one take the cursor sits on
    // b, so it moves on to c. After two takes it is already on c and stays there. With no takes
    // there is no cursor to move.
    for (const Case& c : cases) {
        CRemind remind(SystemClock());
        for (const char* title : {"a", "b", "c"})
            remind.AddSystemReminder(title, "");
        remind.RefreshQueue();
        for (int i = 0; i < c.taken; ++i)
            remind.TakeNext();
        CRemindUnit* b = nullptr;
        for (CRemindUnit* unit : remind.Queue())
            if (unit->Title == "b")
                b = unit;
        // Acknowledging only marks the unit. The entry leaves at the next refresh, which also
        // clears the mark.
        b->Acknowledged = true;
        remind.RefreshQueue();

        EXPECT_EQ(remind.Queue().size(), 2u) << c.name;
        EXPECT_FALSE(b->Acknowledged) << c.name << ": the mark is cleared";
        const CRemindUnit* cursor = remind.CursorEntry();
        if (c.taken == 0)
            EXPECT_EQ(cursor, nullptr) << c.name;
        else
            EXPECT_EQ(cursor ? cursor->Title : QString(), c.expected) << c.name;
    }

    // Removing the last element with the cursor on it leaves no cursor: the
    // next call starts from the front.
    CRemind remind(SystemClock());
    remind.AddSystemReminder("a", "");
    remind.AddSystemReminder("b", "");
    remind.RefreshQueue();
    remind.TakeNext();
    // The cursor is on b, the last entry, so removing b leaves no next entry for the cursor to
    // move to.
    remind.Queue().back()->Acknowledged = true;
    remind.RefreshQueue();
    EXPECT_EQ(remind.CursorEntry(), nullptr);
    // With no cursor, TakeNext starts again from the front.
    EXPECT_EQ(remind.TakeNext()->Title, "a");
}

TEST(RemindTest, RetiredNoticesAndTheirDuplicatesLeaveTheQueueForGood) {
    CRemind remind(FixedClock(QDateTime(QDate(2012, 3, 15), QTime(18, 7))));
    // AddEventReminder returns a reference that Retire accepts later. Event reminders have Kind 0
    // and the event label, stamped here at 18:07.
    CRemindUnit& oil = remind.AddEventReminder("【小白】提醒", "更换机油 已过期");
    EXPECT_EQ(oil.Kind, 0);
    EXPECT_EQ(ReminderFooter(oil), QStringLiteral("[事件提醒 18:07]"));
    remind.AddEventReminder("【小白】提醒", "年检 即将到期");
    remind.AddSystemReminder("升级提示", "text");
    remind.AddSystemReminder("升级提示", "text");
    remind.RefreshQueue();
    ASSERT_EQ(remind.Queue().size(), 4u);

    remind.Retire(oil);
    // Retiring one of two identical upgrade notices removes both, so four entries fall to one.
    remind.Retire(*remind.Queue().back()); // both copies of the upgrade notice
    remind.RefreshQueue();
    // A second refresh must not bring retired entries back.
    remind.RefreshQueue();
    ASSERT_EQ(remind.Queue().size(), 1u);
    EXPECT_EQ(remind.Queue().front()->Text, "年检 即将到期");
    // HasOpenEntries stays true while any unretired entry remains queued.
    EXPECT_TRUE(remind.HasOpenEntries());
    remind.Retire(*remind.Queue().front());
    remind.RefreshQueue();
    EXPECT_TRUE(remind.Queue().empty());
    EXPECT_FALSE(remind.HasOpenEntries());
    // With an empty queue, TakeNext returns null rather than wrapping.
    EXPECT_EQ(remind.TakeNext(), nullptr);
}

} // namespace
