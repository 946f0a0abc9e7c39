/*
 * Keeps every notice of the run in m_entries and a queue of pointers into it, with a cursor that
 * hands entries out in turn. The Add functions append time-stamped entries, and Retire marks
 * entries. RefreshQueue brings the queue up to date and keeps the cursor valid, and TakeNext
 * returns the cursor's element and wraps to the front after the last.
 */
#include "notice_queue.h"

#include <algorithm>
#include <utility>

// A TimeOfDay of 545 gives hour 9 and minute "05", padded to two digits.
QString ReminderFooter(const CRemindUnit& unit) {
    const QString kind = unit.Kind != 0 ? QStringLiteral("系统信息") : QStringLiteral("事件提醒");
    return QStringLiteral("[%1 %2:%3]")
        .arg(kind)
        .arg(unit.TimeOfDay / 60)
        .arg(unit.TimeOfDay % 60, 2, 10, QLatin1Char('0'));
}

// The cursor starts at the queue's end, meaning none.
CRemind::CRemind(ClockFunction clock) : m_clock(std::move(clock)), m_cursor(m_queue.end()) {}

CRemindUnit& CRemind::AddSystemReminder(const QString& title, const QString& text) {
    CRemindUnit& unit = AddEventReminder(title, text);
    unit.Kind = 1;
    return unit;
}

CRemindUnit& CRemind::AddEventReminder(const QString& title, const QString& text) {
    const QTime now = m_clock().time();
    CRemindUnit unit;
    unit.Title = title;
    unit.Text = text;
    unit.Kind = 0;
    unit.TimeOfDay = now.hour() * 60 + now.minute();
    // A list keeps earlier references and queue pointers valid when entries are appended.
    m_entries.push_back(unit);
    return m_entries.back();
}

void CRemind::Retire(const CRemindUnit& notice) {
    const QString title = notice.Title;
    const QString text = notice.Text;
    const int kind = notice.Kind;
    // Matching by value, so a separately added duplicate retires with this notice.
    for (CRemindUnit& entry : m_entries)
        if (entry.Kind == kind && entry.Title == title && entry.Text == text)
            entry.Retired = true;
}

bool CRemind::HasOpenEntries() const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const CRemindUnit& entry) { return !entry.Retired; });
}

void CRemind::RefreshQueue() {
    for (CRemindUnit& entry : m_entries) {
        if (!entry.Retired && std::find(m_queue.begin(), m_queue.end(), &entry) == m_queue.end())
            m_queue.push_back(&entry);
    }
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (!(*it)->Acknowledged && !(*it)->Retired) {
            ++it;
            continue;
        }
        (*it)->Acknowledged = false;
        const bool cursorHere = it == m_cursor;
        it = m_queue.erase(it);
        // A cursor on the erased element moves to the following one, or to the end.
        if (cursorHere)
            m_cursor = it;
    }
}

CRemindUnit* CRemind::TakeNext() {
    // After the last element, the next call wraps to the front.
    if (m_cursor == m_queue.end())
        m_cursor = m_queue.begin();
    if (m_cursor == m_queue.end())
        return nullptr;
    CRemindUnit* unit = *m_cursor;
    ++m_cursor;
    return unit;
}

const CRemindUnit* CRemind::CursorEntry() const {
    return m_cursor == m_queue.end() ? nullptr : *m_cursor;
}
