/*
 * Takes a read import plan to the database in steps the wizard calls in order. MatchCars ties the
 * cars of an all-cars export to ours by name. MarkDuplicates flags records whose date, odometer
 * and money already sit in the same journal of the car. Store then writes everything inside one
 * transaction and returns an ImportOutcome with per-table counts or the first error. The static
 * ApplyGauges fills the gauge columns of fill-ups before storing. Profile and purchase rows, one
 * per car, go through StoreCarRow, which updates an existing row; every other record is inserted
 * with a fresh record number.
 */
#include "import_store.h"

#include "database/car_database.h"
#include "database/car_schema.h"
#include "text/text_helpers.h"
#include "transfer_tables.h"

#include <QSet>
#include <algorithm>
#include <numeric>

namespace {

// What makes two records of a journal the same: date, odometer and the
// money (the accessory's price times count; the log's text, as it has no
// money).
QString DuplicateKey(const QString& table, const QString& date, double miles, double money,
                     const QString& mark) {
    // The fields are joined with a control character as separator, so they cannot run into each
    // other. The file side (KeyOf) and the database side (MarkDuplicates) both format miles and
    // money through FormatNumber with two places, so the same numbers give the same text.
    const QString tail = table == QLatin1String("CarLog") ? mark : FormatNumber(money, 2);
    return QStringList{table, date, FormatNumber(miles, 2), tail}.join(QChar(0x1F));
}

// Builds the key for a record read from the file. For Accessory the money is price times count,
// e.g. 12.5 × 4 = 50. Every other table uses Amount, and for CarLog DuplicateKey puts Mark in
// place of the money.
QString KeyOf(const ImportRecord& record) {
    double money = record.Value(QStringLiteral("Amount")).toDouble();
    if (record.table == QLatin1String("Accessory"))
        money = record.Value(QStringLiteral("Price")).toDouble() *
                record.Value(QStringLiteral("Countt")).toDouble();
    return DuplicateKey(record.table, record.Value(QStringLiteral("DateTimee")).toString(),
                        record.Value(QStringLiteral("Miles")).toDouble(), money,
                        record.Value(QStringLiteral("Mark")).toString());
}

// Records stored between two reports of progress.
constexpr std::size_t kProgressRecords = 1000;

// These two tables hold one row per car. Duplicate marking skips them, and Store writes them
// through StoreCarRow instead of inserting them.
bool IsCarRowTable(const QString& table) {
    return table == QLatin1String("CarProperty") || table == QLatin1String("PurchaseInfo");
}

} // namespace

// Sum of the per-table counts; 0 when nothing was stored.
int ImportOutcome::Total() const {
    return std::accumulate(stored.begin(), stored.end(), 0);
}

// The title is the transfer table's file name without its last four characters. A name ending in
// ".csv" loses that ending. A table not in the transfer list is shown by its own name.
QString TableTitle(const QString& table) {
    const TransferTable* entry = FindTransferTable(table);
    return entry ? entry->fileName.chopped(4) : table;
}

// Each car's identifier is cleared first, then set from a car of ours with the same trimmed name.
// With no match it stays empty, which Store reads as a car to create. If several of ours share the
// name, the last in the list wins. A failed car list counts as no cars, so every identifier comes
// out empty.
void ImportStore::MatchCars(ImportPlan& plan) {
    const std::vector<CARLIST> ours = m_database.GetCarList().value_or(std::vector<CARLIST>());
    for (ImportCar& car : plan.cars) {
        car.carId.clear();
        for (const CARLIST& entry : ours)
            if (entry.Name.trimmed() == car.name.trimmed())
                car.carId = entry.CarID;
    }
}

// All flags are reset first, so a call after the plan or the car changed leaves no stale marks.
// Stored keys are loaded once per car and journal pair and cached in existing. Records of the file
// are not compared with each other, so two equal rows in the file are both kept unless the car
// already has them.
int ImportStore::MarkDuplicates(ImportPlan& plan, const QString& carId) {
    QHash<QString, QSet<QString>> existing; // per car and journal
    for (ImportRecord& record : plan.records)
        record.duplicate = false;
    int count = 0;
    for (ImportRecord& record : plan.records) {
        // The car's profile and purchase record are updated, never doubled.
        if (IsCarRowTable(record.table))
            continue;
        const QString car = plan.CarOf(record, carId);
        // Records of tables outside the journal list, or with no car from CarOf, stay unmarked.
        if (!FindJournalTable(record.table) || car.isEmpty())
            continue;
        const QString where = car + QLatin1Char('/') + record.table;
        if (!existing.contains(where)) {
            QSet<QString>& keys = existing[where];
            const std::vector<JOURNALREC> journal =
                m_database.ListJournal(record.table, car).value_or(std::vector<JOURNALREC>());
            for (const JOURNALREC& stored : journal) {
                // Computed the same way KeyOf computes the file side, so the two keys can match.
                const double money = record.table == QLatin1String("Accessory")
                                         ? stored.Price * stored.Countt
                                         : stored.Amount;
                keys.insert(
                    DuplicateKey(record.table, stored.DateTimee, stored.Miles, money, stored.Mark));
            }
        }
        // The entry for where was created on first sight above, so this lookup always finds a
        // built set.
        record.duplicate = existing[where].contains(KeyOf(record));
        count += record.duplicate ? 1 : 0;
    }
    return count;
}

// Collects the fill-ups that need gauges, orders them by odometer and hands them to
// AssignFillUpGauges. The before and after readings left in ups are then written back into the
// same records through the parallel fills vector.
void ImportStore::ApplyGauges(ImportPlan& plan, double tankVolume, double scale) {
    const TransferTable* refuel = FindTransferTable(QStringLiteral("Refuel"));
    const int miles = refuel->ColumnOfKey(QStringLiteral("Miles"));
    std::vector<std::pair<double, ImportRecord*>> byOdometer;
    for (ImportRecord& record : plan.records)
        if (record.needsGauges)
            byOdometer.emplace_back(record.values.At(miles).toDouble(), &record);
    // stable_sort keeps file order among equal odometers. Odometers 300, 100 and 200 are handled
    // as 100, 200, 300.
    std::stable_sort(byOdometer.begin(), byOdometer.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ImportRecord*> fills;
    std::vector<FillUp> ups;
    for (const auto& [odometer, record] : byOdometer) {
        fills.push_back(record);
        ups.push_back({odometer, record->litres, record->fill});
    }
    AssignFillUpGauges(ups, tankVolume, scale);
    // Without a tank volume, the records keep their gauge columns unchanged.
    if (tankVolume <= 0)
        return;
    const int before = refuel->ColumnOfKey(QStringLiteral("FuelMeter1"));
    const int after = refuel->ColumnOfKey(QStringLiteral("FuelMeter2"));
    for (std::size_t i = 0; i < fills.size(); ++i) {
        fills[i]->values.Set(before, RoundTo(ups[i].before, 2));
        fills[i]->values.Set(after, RoundTo(ups[i].after, 2));
    }
}

// Returns false when the rows cannot be listed or the save reports NotDone. With no row yet, the
// whole values list is inserted as it is.
bool ImportStore::StoreCarRow(const TransferTable& table, const QVariantList& values,
                              const QString& carId, int columns) {
    const std::optional<std::vector<QVariantList>> rows =
        m_database.ListTableRows(table.table, carId);
    if (!rows)
        return false;
    if (rows->empty())
        return m_database.InsertTableRow(table.table, values);
    // The car has its row: the file's values replace the page's fields.
    PAGEFIELDS page{carId, {}, {}};
    // A value of -1 means all columns. A larger count than the table has is capped by the loop.
    // Given 5 columns of an 8-column table, the first 5 are written and the car keeps its other 3.
    const std::size_t given =
        columns >= 0 ? static_cast<std::size_t>(columns) : table.columns.size();
    for (std::size_t i = 0; i < given && i < table.columns.size(); ++i) {
        const TransferColumn& column = table.columns[i];
        // The car identifier and reserved columns are never overwritten.
        if (column.key == QLatin1String("CarID") ||
            column.key.startsWith(QLatin1String("Reserved")))
            continue;
        // Last holds what no field holds, so every field is written, an
        // empty one too.
        page.Last.insert(column.key, QString(QChar(0x1F)));
        // Text columns go in as text; every other type goes in as a number formatted with two
        // places.
        page.Values.insert(column.key,
                           column.type == FieldType::Text
                               ? values[static_cast<int>(i)].toString()
                               : FormatNumber(values[static_cast<int>(i)].toDouble(), 2));
    }
    const bool profile = table.table == QLatin1String("CarProperty");
    if ((profile ? m_database.SaveCarProperty(page) : m_database.SavePurchaseInfo(page)) ==
        PageSave::NotDone)
        return false;
    // A profile update also moves the car's current odometer to the file's CurMiles value.
    if (profile)
        m_database.UpdateCurMiles(carId,
                                  values[table.ColumnOfKey(QStringLiteral("CurMiles"))].toDouble());
    return true;
}

// The checks below run before any write. No open database, no car for a single-car plan, or
// undecided units or date order each return an error with nothing touched.
ImportOutcome ImportStore::Store(const ImportPlan& plan, const QString& carId,
                                 bool includeDuplicates, const ProfileFuelData& fuel) {
    ImportOutcome outcome;
    if (!m_database.IsOpen() || (carId.isEmpty() && !plan.AllCars())) {
        outcome.error = QStringLiteral("数据库没有打开或没有选择车辆，没有导入任何记录。");
        return outcome;
    }
    // Records of a file read in units or a date order nobody chose are not
    // the file's yet.
    if (plan.unitsOpen || plan.DateOrderOpen()) {
        outcome.error = plan.unitsOpen
                            ? QStringLiteral("文件没有写明单位，请先选择单位；没有导入任何记录。")
                            : QStringLiteral("文件的日期格式未定，请先选择；没有导入任何记录。");
        return outcome;
    }
    // Every return between here and Commit leaves the transaction uncommitted. That is how one
    // failing row keeps the whole import out.
    CAdoTransaction transaction = m_database.BeginTransaction();
    if (!transaction.IsActive()) {
        outcome.error = QStringLiteral("无法开始写入数据库，没有导入任何记录。");
        return outcome;
    }
    // The cars of an export of all cars that we do not have yet.
    QHash<QString, QString> carOf; // file car: ours
    // Each car listed in the plan takes its matched identifier, or a new car is added under the
    // file's name. carOf then maps the file's car identifier to ours for the loop below.
    for (const ImportCar& car : plan.cars) {
        QString ours = car.carId;
        if (ours.isEmpty()) {
            ours = m_database.AddCar(car.name).value_or(QString());
            if (ours.isEmpty()) {
                outcome.error =
                    QStringLiteral("无法添加车辆“%1”，没有导入任何记录。").arg(car.name);
                return outcome;
            }
            outcome.newCars << ours;
        }
        carOf.insert(car.fileId, ours);
    }
    QMap<QString, int> stored;
    // The next identifier of each table is asked once; inside the
    // transaction nobody else takes one.
    QHash<QString, long long> nextId;
    // At least 1, so the percent division never divides by zero.
    const std::size_t total = std::max<std::size_t>(plan.records.size(), 1);
    std::size_t done = 0;
    for (const ImportRecord& record : plan.records) {
        // The callback runs only once per kProgressRecords records. With 2500 records it reports
        // 40 at record 1000 and 80 at record 2000. A false return cancels while the transaction is
        // still uncommitted.
        if (m_progress && ++done % kProgressRecords == 0 &&
            !m_progress(static_cast<int>(done * 100 / total))) {
            outcome.error = kImportCancelled + QStringLiteral("没有导入任何记录。");
            return outcome;
        }
        // Duplicates are counted but not stored, unless the user asked to include them.
        if (record.duplicate && !includeDuplicates) {
            ++outcome.duplicatesLeft;
            continue;
        }
        const TransferTable* table = FindTransferTable(record.table);
        if (!table)
            continue;
        // CarList rows are not stored as records; the cars were handled by the loop above.
        if (table->table == QLatin1String("CarList"))
            continue;
        // A file car missing from carOf gives an empty string here.
        const QString car = plan.AllCars() ? carOf.value(record.fileCar) : carId;
        QVariantList values = record.values.ToList();
        // Where the table has a CarID column, it is overwritten, so the row belongs to the target
        // car whatever the file said.
        if (const int column = table->ColumnOfKey(QStringLiteral("CarID")); column >= 0)
            values[column] = car;
        if (IsCarRowTable(record.table)) {
            if (!StoreCarRow(*table, values, car, record.columnsInFile)) {
                outcome.error = QStringLiteral("第 %1 行的记录无法存入“%2”，没有导入任何记录。")
                                    .arg(record.line)
                                    .arg(TableTitle(record.table));
                return outcome;
            }
            ++stored[record.table];
            continue;
        }
        // The first record of a table asks the database for its next number; later records count
        // up locally. The number is written as seven zero-padded digits. A first number of 123
        // gives 0000123, then 0000124 and so on.
        if (const int rec = table->ColumnOfKey(QStringLiteral("RecID")); rec >= 0) {
            if (!nextId.contains(record.table)) {
                const QString recId = m_database.GetNewRecID(record.table);
                if (recId.isEmpty()) {
                    outcome.error =
                        QStringLiteral("第 %1 行：无法取得新的记录编号，没有导入任何记录。")
                            .arg(record.line);
                    return outcome;
                }
                nextId.insert(record.table, recId.toLongLong());
            }
            long long& id = nextId[record.table];
            values[rec] = QStringLiteral("%1").arg(id++, 7, 10, QLatin1Char('0'));
        }
        if (!m_database.InsertTableRow(record.table, values)) {
            outcome.error = QStringLiteral("第 %1 行的记录无法存入“%2”，没有导入任何记录。")
                                .arg(record.line)
                                .arg(TableTitle(record.table));
            return outcome;
        }
        ++stored[record.table];
    }
    // Tank volume and gauge scale go into the chosen car's profile only for a single-car import.
    // Only values above 0 are written, inside the same transaction.
    if ((fuel.tankVolume > 0 || fuel.gaugeScale > 0) && !carId.isEmpty()) {
        PAGEFIELDS profile{carId, {}, {}};
        if (fuel.tankVolume > 0)
            profile.Values.insert(QStringLiteral("FuelVolume"), FormatNumber(fuel.tankVolume, 2));
        if (fuel.gaugeScale > 0)
            profile.Values.insert(QStringLiteral("MeterRules"), FormatNumber(fuel.gaugeScale, 2));
        if (m_database.SaveCarProperty(profile) == PageSave::NotDone) {
            outcome.error =
                QStringLiteral("无法把油箱容积和油表量程存入爱车档案，没有导入任何记录。");
            return outcome;
        }
    }
    // Counts are handed out only after a successful commit, so an error outcome always has an
    // empty stored map.
    if (!transaction.Commit()) {
        outcome.error = QStringLiteral("写入数据库失败，没有导入任何记录。");
        return outcome;
    }
    outcome.stored = stored;
    // When the database has no current car, the first car created becomes current.
    if (!outcome.newCars.isEmpty() && m_database.GetCurrentCarID().value_or(QString()).isEmpty())
        m_database.SetCurrentCar(outcome.newCars.front());
    return outcome;
}
