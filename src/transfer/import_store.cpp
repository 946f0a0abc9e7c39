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
    const QString tail = table == QLatin1String("CarLog") ? mark : FormatNumber(money, 2);
    return QStringList{table, date, FormatNumber(miles, 2), tail}.join(QChar(0x1F));
}

QString KeyOf(const ImportRecord& record) {
    double money = record.Value(QStringLiteral("Amount")).toDouble();
    if (record.table == QLatin1String("Accessory"))
        money = record.Value(QStringLiteral("Price")).toDouble() *
                record.Value(QStringLiteral("Countt")).toDouble();
    return DuplicateKey(record.table, record.Value(QStringLiteral("DateTimee")).toString(),
                        record.Value(QStringLiteral("Miles")).toDouble(), money,
                        record.Value(QStringLiteral("Mark")).toString());
}

bool IsCarRowTable(const QString& table) {
    return table == QLatin1String("CarProperty") || table == QLatin1String("PurchaseInfo");
}

} // namespace

int ImportOutcome::Total() const {
    return std::accumulate(stored.begin(), stored.end(), 0);
}

QString TableTitle(const QString& table) {
    const TransferTable* entry = FindTransferTable(table);
    return entry ? entry->fileName.chopped(4) : table;
}

int ImportStore::MarkDuplicates(ImportPlan& plan, const QString& carId) {
    QHash<QString, QSet<QString>> existing; // per journal
    QSet<QString> carRows;
    for (ImportRecord& record : plan.records)
        record.duplicate = false;
    int count = 0;
    for (ImportRecord& record : plan.records) {
        if (IsCarRowTable(record.table)) {
            if (!carRows.contains(record.table) && m_database.ListTableRows(record.table, carId)
                                                       .value_or(std::vector<QVariantList>())
                                                       .empty())
                carRows.insert(record.table); // the first such row is taken
            else
                record.duplicate = true;
            count += record.duplicate ? 1 : 0;
            continue;
        }
        if (!FindJournalTable(record.table))
            continue;
        if (!existing.contains(record.table)) {
            QSet<QString>& keys = existing[record.table];
            const std::vector<JOURNALREC> journal =
                m_database.ListJournal(record.table, carId).value_or(std::vector<JOURNALREC>());
            for (const JOURNALREC& stored : journal) {
                const double money = record.table == QLatin1String("Accessory")
                                         ? stored.Price * stored.Countt
                                         : stored.Amount;
                keys.insert(
                    DuplicateKey(record.table, stored.DateTimee, stored.Miles, money, stored.Mark));
            }
        }
        record.duplicate = existing[record.table].contains(KeyOf(record));
        count += record.duplicate ? 1 : 0;
    }
    return count;
}

void ImportStore::ApplyGauges(ImportPlan& plan, double tankVolume, double scale) {
    std::vector<ImportRecord*> fills;
    for (ImportRecord& record : plan.records)
        if (record.needsGauges)
            fills.push_back(&record);
    std::stable_sort(fills.begin(), fills.end(), [](ImportRecord* a, ImportRecord* b) {
        return a->Value(QStringLiteral("Miles")).toDouble() <
               b->Value(QStringLiteral("Miles")).toDouble();
    });
    std::vector<FillUp> ups;
    for (const ImportRecord* record : fills)
        ups.push_back(
            {record->Value(QStringLiteral("Miles")).toDouble(), record->litres, record->fill});
    AssignFillUpGauges(ups, tankVolume, scale);
    if (tankVolume <= 0)
        return;
    const TransferTable* refuel = FindTransferTable(QStringLiteral("Refuel"));
    const int before = refuel->ColumnOfKey(QStringLiteral("FuelMeter1"));
    const int after = refuel->ColumnOfKey(QStringLiteral("FuelMeter2"));
    for (std::size_t i = 0; i < fills.size(); ++i) {
        fills[i]->values[before] = RoundTo(ups[i].before, 2);
        fills[i]->values[after] = RoundTo(ups[i].after, 2);
    }
}

ImportOutcome ImportStore::Store(const ImportPlan& plan, const QString& carId,
                                 bool includeDuplicates, const ProfileFuelData& fuel) {
    ImportOutcome outcome;
    if (!m_database.IsOpen() || carId.isEmpty()) {
        outcome.error = QStringLiteral("数据库没有打开或没有选择车辆，没有导入任何记录。");
        return outcome;
    }
    CAdoTransaction transaction = m_database.BeginTransaction();
    if (!transaction.IsActive()) {
        outcome.error = QStringLiteral("无法开始写入数据库，没有导入任何记录。");
        return outcome;
    }
    QMap<QString, int> stored;
    // The next identifier of each table is asked once; inside the
    // transaction nobody else takes one.
    QHash<QString, long long> nextId;
    for (const ImportRecord& record : plan.records) {
        if (record.duplicate && !includeDuplicates) {
            ++outcome.duplicatesLeft;
            continue;
        }
        const TransferTable* table = FindTransferTable(record.table);
        if (!table)
            continue;
        QVariantList values = record.values;
        if (const int car = table->ColumnOfKey(QStringLiteral("CarID")); car >= 0)
            values[car] = carId;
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
    if (fuel.tankVolume > 0 || fuel.gaugeScale > 0) {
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
    if (!transaction.Commit()) {
        outcome.error = QStringLiteral("写入数据库失败，没有导入任何记录。");
        return outcome;
    }
    outcome.stored = stored;
    return outcome;
}
