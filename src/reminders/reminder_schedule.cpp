/*
 * Decides a reminder's status from its due date and due reading, moves it forward when it is done,
 * and builds its notice texts. EvaluateReminder, CompleteReminder and EntryCompletesReminder all
 * use IsRetired. Callers count through EvaluateReminder and IsDueOrNearlyDue. Dates are written as
 * yyyy/MM/dd text and read back through ReminderDate. The reminder's own warning days and miles
 * win over the window's, each only when positive.
 */
#include "reminder_schedule.h"

#include "text/text_helpers.h"

#include <QStringList>
#include <cmath>

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

// Rounds positive finite values below 1e6 to the nearest int. Zero, negative, NaN, infinite or
// larger values give 0. For example, a repeat of 2.6 months becomes 3, and -1 becomes 0.
int WholeNumber(double value) {
    return std::isfinite(value) && value > 0 && value < 1e6 ? static_cast<int>(std::lround(value))
                                                            : 0;
}

// A zero or negative warning on the reminder falls back to the window's value; WarnMiles below
// does the same for distance.
double WarnDays(const REMINDERREC& reminder, const ReminderWindow& window) {
    return reminder.WarnDays > 0 ? reminder.WarnDays : window.Days;
}

double WarnMiles(const REMINDERREC& reminder, const ReminderWindow& window) {
    return reminder.WarnMiles > 0 ? reminder.WarnMiles : window.Miles;
}

} // namespace

QString ReminderStatusText(ReminderStatus status) {
    switch (status) {
    case ReminderStatus::NotDue:
        return QStringLiteral("未到期");
    case ReminderStatus::DueSoon:
        return QStringLiteral("即将到期");
    case ReminderStatus::Overdue:
        return QStringLiteral("已过期");
    case ReminderStatus::Done:
        return QStringLiteral("已完成");
    }
    return {};
}

QString ReminderDateText(const QDate& date) {
    return date.isValid() ? date.toString(kDateFormat) : QString();
}

QDate ReminderDate(const QString& text) {
    return ParseTypedDate(text).Date;
}

QDate AddMonthsClamped(const QDate& date, int months) {
    // QDate::addMonths keeps the day where the month has it and otherwise
    // takes the month's last day.
    return date.addMonths(months);
}

// Retired means done at least once and repeating neither by months (after rounding) nor by miles.
// For example, RepeatMonths 0.4 rounds to 0, so with no repeat miles the reminder retires.
bool IsRetired(const REMINDERREC& reminder) {
    return !reminder.DoneDate.isEmpty() && WholeNumber(reminder.RepeatMonths) == 0 &&
           !(reminder.RepeatMiles > 0);
}

ReminderStatus EvaluateReminder(const REMINDERREC& reminder, const QDate& today, double odometer,
                                const ReminderWindow& window) {
    if (IsRetired(reminder))
        return ReminderStatus::Done;
    // due and soon are ORed across date and reading, so whichever comes first decides. The date
    // counts only when it and today are valid, and the reading only when DueMiles is positive;
    // with neither, the status is NotDue.
    bool due = false;
    bool soon = false;
    if (const QDate dueDate = ReminderDate(reminder.DueDate);
        dueDate.isValid() && today.isValid()) {
        // Example: 10 days before the due date with 14 warning days, daysLeft is 10, so the
        // reminder is soon but not due. On the due day, daysLeft is 0 and it is overdue.
        const qint64 daysLeft = today.daysTo(dueDate);
        due = daysLeft <= 0;
        soon = daysLeft <= WarnDays(reminder, window);
    }
    if (reminder.DueMiles > 0) {
        // Example: DueMiles 15000, odometer 14600 and 500 warning miles give left 400, so DueSoon;
        // at 15000 or more, left is 0 or less, so Overdue.
        const double left = reminder.DueMiles - odometer;
        due = due || left <= 0;
        soon = soon || left <= WarnMiles(reminder, window);
    }
    // Overdue is checked first, so a reminder that is both due and inside its warning shows as
    // overdue.
    if (due)
        return ReminderStatus::Overdue;
    return soon ? ReminderStatus::DueSoon : ReminderStatus::NotDue;
}

void CompleteReminder(REMINDERREC& reminder, const QDate& doneOn, double odometer) {
    // DoneDate is written even when the reminder retires, and that written date is what makes
    // IsRetired hold afterwards.
    reminder.DoneDate = ReminderDateText(doneOn);
    const int months = WholeNumber(reminder.RepeatMonths);
    const bool byMiles = reminder.RepeatMiles > 0;
    if (months == 0 && !byMiles)
        return; // retired: the due date and reading stay as the record of what was due
    // Each schedule restarts from the completion point. With months only, DueMiles becomes 0 and
    // the reading stops counting; with miles only, the date is cleared. For example, done at 20000
    // with RepeatMiles 5000 gives DueMiles 25000.
    reminder.DueDate = months > 0 ? ReminderDateText(AddMonthsClamped(doneOn, months)) : QString();
    reminder.DueMiles = byMiles ? RoundTo(odometer + reminder.RepeatMiles, 2) : 0;
}

bool EntryCompletesReminder(const REMINDERREC& reminder, const QString& entryContent,
                            const QDate& entryDate) {
    // An empty content would match every entry, so it never completes.
    const QString wanted = reminder.Content.trimmed();
    if (wanted.isEmpty() || IsRetired(reminder) || !entryDate.isValid())
        return false;
    // An entry dated on or before the last done date does not complete the reminder again, so
    // going over older entries never pushes the schedule further out.
    if (const QDate done = ReminderDate(reminder.DoneDate); done.isValid() && done >= entryDate)
        return false;
    // Plain substring match, letter case ignored: content "机油" is completed by an entry "更换机油机滤".
    return entryContent.contains(wanted, Qt::CaseInsensitive);
}

int CountDueReminders(const std::vector<REMINDERREC>& reminders, const QDate& today,
                      double odometer, const ReminderWindow& window) {
    int count = 0;
    for (const REMINDERREC& reminder : reminders)
        count += IsDueOrNearlyDue(EvaluateReminder(reminder, today, odometer, window)) ? 1 : 0;
    return count;
}

QString ReminderNoticeTitle(const QString& carName) {
    return QStringLiteral("【%1】提醒").arg(carName);
}

// The date part appears only for a readable due date and the reading part only for a positive
// DueMiles. With neither, the text is just the content and the status.
QString ReminderNoticeText(const REMINDERREC& reminder, ReminderStatus status) {
    QStringList when;
    if (ReminderDate(reminder.DueDate).isValid())
        when << QStringLiteral("日期 %1").arg(reminder.DueDate);
    if (reminder.DueMiles > 0)
        when << QStringLiteral("里程 %1").arg(FormatOdometer(reminder.DueMiles));
    QString text =
        QStringLiteral("%1 %2").arg(reminder.Content.trimmed(), ReminderStatusText(status));
    if (!when.isEmpty())
        text += QStringLiteral("：") + when.join(QStringLiteral("，"));
    return text;
}
