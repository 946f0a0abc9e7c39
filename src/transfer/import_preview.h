#pragma once
// The texts the import wizard shows: one preview row per record (journal,
// date, odometer, amount, price, litres, text, state), the list of skipped
// rows and the closing message.

#include "import_plan.h"
#include "import_store.h"

#include <QString>
#include <QStringList>

// Headers of the preview table.
QStringList ImportPreviewHeaders();
// The row of one record under those headers.
// car: of an export of all cars, whose record it is (ImportCarText).
QStringList ImportPreviewRow(const ImportRecord& record, const QString& car = QString());
QString ImportCarText(const ImportCar& car);
// "第 7 行：“odometer”不是数字：abc"
QString ImportSkipText(const ImportSkip& skip);
// What will be stored: counts of records, of those the car has already,
// and of skipped rows.
QString ImportPlanSummary(const ImportPlan& plan, int duplicates, bool includeDuplicates);
// How many records went where, after the import.
QString ImportOutcomeText(const ImportOutcome& outcome, int skipped);
