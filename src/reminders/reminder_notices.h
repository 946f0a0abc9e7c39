#pragma once
// The notices the reminders give: for every car, each reminder that is due
// or nearly due, with a key that names the reminder and its due point, so
// a run posts each once and posts a reminder again once it falls due anew.

#include "database/car_database.h"
#include "reminder_schedule.h"

#include <QDate>
#include <vector>

struct ReminderNotice {
    QString Key; // CarID, RecID, due date and reading
    QString Title;
    QString Text;
};

std::vector<ReminderNotice> DueReminderNotices(CCarDatabase& database, const QDate& today,
                                               const ReminderWindow& window);
