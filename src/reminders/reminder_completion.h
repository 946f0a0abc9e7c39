#pragma once
// A maintenance or repair entry that names a reminder's content completes
// it: the reminder's next due date and reading are stored.

#include "database/car_database.h"

#include <QString>

// A maintenance or repair entry with this content, date and reading was
// stored: completes the car's reminders it names. A reading of 0 takes the
// car's odometer. Returns how many were completed.
int CompleteRemindersByEntry(CCarDatabase& database, const QString& carId, const QString& content,
                             const QString& dateText, double miles);
