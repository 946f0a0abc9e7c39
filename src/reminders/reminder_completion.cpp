/*
 * Completes, once a maintenance or repair entry is stored, each of the car's reminders that the
 * entry names, using the schedule rules.
 */
#include "reminder_completion.h"

#include "reminder_schedule.h"

int CompleteRemindersByEntry(CCarDatabase& database, const QString& carId, const QString& content,
                             const QString& dateText, double miles) {
    const QDate date = ReminderDate(dateText);
    std::optional<std::vector<REMINDERREC>> reminders = database.ListReminders(carId);
    // If the reminders cannot be listed, nothing is completed and the result is 0.
    if (!reminders)
        return 0;
    // A reading of 0 or less falls back to the car's odometer.
    const double reading = miles > 0 ? miles : database.CarOdometer(carId);
    int completed = 0;
    for (REMINDERREC& reminder : *reminders) {
        if (!EntryCompletesReminder(reminder, content, date))
            continue;
        CompleteReminder(reminder, date, reading);
        // Only reminders that were saved successfully are counted.
        completed += database.SaveReminderSchedule(reminder) ? 1 : 0;
    }
    return completed;
}
