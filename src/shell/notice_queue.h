#pragma once
// The notices of one run and the queue in which they wait for the tip
// window. Entries are only added; the queue holds each entry at most once
// and one cursor marks the element to show next.

#include "platform/clock.h"

#include <QString>
#include <list>

struct CRemindUnit {
    QString Title;
    QString Text;
    bool Acknowledged = false;
    int TimeOfDay = -10000; // minutes since midnight when added
    int Kind = 0;           // non-zero: system message; 0: event reminder
    // The tip offers the online upgrade itself (no tray menu to point at).
    bool OffersUpgrade = false;
    // Acknowledged for this run: never queued again.
    bool Retired = false;
};

// "[系统信息 9:05]" or "[事件提醒 9:05]": the tip window's footer for a notice.
QString ReminderFooter(const CRemindUnit& unit);

class CRemind {
public:
    explicit CRemind(ClockFunction clock = SystemClock());
    CRemind(const CRemind&) = delete; // the cursor points into this object's queue
    CRemind& operator=(const CRemind&) = delete;

    // Appends a system message stamped with the current time of day.
    CRemindUnit& AddSystemReminder(const QString& title, const QString& text);
    // Appends an event reminder stamped with the current time of day.
    CRemindUnit& AddEventReminder(const QString& title, const QString& text);
    // Acknowledged for this run: the notice, and any other entry with the
    // same kind, title and text, is never queued again.
    void Retire(const CRemindUnit& notice);
    // Whether an entry is still to be shown (queued or waiting to be).
    bool HasOpenEntries() const;
    // Queues every entry not yet queued (retired ones never), then drops
    // acknowledged and retired ones from
    // the queue (clearing their mark); a cursor on a dropped element moves on.
    void RefreshQueue();
    // The element at the cursor, moving the cursor on (none after the last,
    // so the next call starts from the front); null when the queue is empty.
    CRemindUnit* TakeNext();

    const std::list<CRemindUnit>& Entries() const { return m_entries; }
    const std::list<CRemindUnit*>& Queue() const { return m_queue; }
    // The entry the cursor points at; null when the cursor is none.
    const CRemindUnit* CursorEntry() const;

private:
    ClockFunction m_clock;
    std::list<CRemindUnit> m_entries; // a list: queue elements point into it
    std::list<CRemindUnit*> m_queue;
    std::list<CRemindUnit*>::iterator m_cursor; // m_queue.end() when none
};
