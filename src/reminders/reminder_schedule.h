#pragma once
// When a service reminder is due: its status on a day at an odometer
// reading, the next due date and reading once it is done, which journal
// entries complete it, and the texts of its notice. Plain arithmetic on
// REMINDERREC; the page, the summary and the notices only show it.

#include "database/reminder_records.h"
#include "platform/config_file.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

enum class ReminderStatus {
    NotDue,  // "未到期"
    DueSoon, // "即将到期": inside the warning window
    Overdue, // "已过期": the date has come or the odometer reached the reading
    Done     // "已完成": done and not repeating
};

QString ReminderStatusText(ReminderStatus status);

// A due date text as the store keeps it; an invalid date gives "".
QString ReminderDateText(const QDate& date);
// The date of a stored due or done date; invalid for "" or unreadable text.
QDate ReminderDate(const QString& text);

// The month arithmetic of repeats: day 31 plus one month is the last day of
// the next month, never a day of the month after.
QDate AddMonthsClamped(const QDate& date, int months);

// A reminder done once and not repeating (retired).
bool IsRetired(const REMINDERREC& reminder);

ReminderStatus EvaluateReminder(const REMINDERREC& reminder, const QDate& today, double odometer,
                                const ReminderWindow& window);

inline bool IsDueOrNearlyDue(ReminderStatus status) {
    return status == ReminderStatus::Overdue || status == ReminderStatus::DueSoon;
}

// Marks the reminder done on the day at the odometer reading: the next due
// date is that day plus the repeat months and the next due reading that
// reading plus the repeat distance (each only when it repeats by it); with
// no repeat at all it is retired.
void CompleteReminder(REMINDERREC& reminder, const QDate& doneOn, double odometer);

// Whether a maintenance or repair entry's content is the reminder's: the
// entry names the reminder's content (blanks around and letter case aside).
// A retired reminder, or one already done on or after the entry's date, is
// not completed again.
bool EntryCompletesReminder(const REMINDERREC& reminder, const QString& entryContent,
                            const QDate& entryDate);

// The number of the reminders that are due or nearly due.
int CountDueReminders(const std::vector<REMINDERREC>& reminders, const QDate& today,
                      double odometer, const ReminderWindow& window);

// The notice of a due or nearly due reminder: the title names the car, the
// body what is due and when or at what reading.
QString ReminderNoticeTitle(const QString& carName);
QString ReminderNoticeText(const REMINDERREC& reminder, ReminderStatus status);
