/*
 * Walks every car's reminders and builds a notice for each one that evaluates as due or nearly
 * due, given today and that car's odometer.
 */
#include "reminder_notices.h"

#include "text/text_helpers.h"

std::vector<ReminderNotice> DueReminderNotices(CCarDatabase& database, const QDate& today,
                                               const ReminderWindow& window) {
    std::vector<ReminderNotice> notices;
    // A failed read of the car list, or of one car's reminders, counts as an empty list, so it
    // yields no notices rather than failing the run.
    const std::vector<CARLIST> cars = database.GetCarList().value_or(std::vector<CARLIST>());
    for (const CARLIST& car : cars) {
        const std::vector<REMINDERREC> reminders =
            database.ListReminders(car.CarID).value_or(std::vector<REMINDERREC>());
        if (reminders.empty())
            continue;
        const double odometer = database.CarOdometer(car.CarID);
        for (const REMINDERREC& reminder : reminders) {
            const ReminderStatus status = EvaluateReminder(reminder, today, odometer, window);
            if (!IsDueOrNearlyDue(status))
                continue;
            // The key joins car, record, due date and due reading (two decimals) with "|". Once a
            // completion moves the due point, the key changes.
            notices.push_back({QStringLiteral("%1|%2|%3|%4")
                                   .arg(car.CarID, reminder.RecID, reminder.DueDate,
                                        FormatNumber(reminder.DueMiles, 2)),
                               ReminderNoticeTitle(car.Name),
                               ReminderNoticeText(reminder, status)});
        }
    }
    return notices;
}
