/*
 * Turns an ImportPlan into the texts the import wizard shows: one row of cells per record, a line
 * per skipped row, the summary before storing and the message after it. Every cell is read by
 * schema column name through ImportRecord::Value, which is invalid where the record's table has no
 * such column, so that cell stays empty. ImportPreviewRow's cells must stay in the order and
 * number of ImportPreviewHeaders.
 */
#include "import_preview.h"

#include "database/journal_records.h"
#include "text/text_helpers.h"
#include "transfer_tables.h"

namespace {

// Empty when the table has no such column, else the number with two decimals through FormatNumber.
QString Money(const ImportRecord& record, const char* key) {
    const QVariant value = record.Value(QString::fromLatin1(key));
    return value.isValid() ? FormatNumber(value.toDouble(), 2) : QString();
}

// The record's words: what the journal calls its description, else the remark.
QString TextOf(const ImportRecord& record) {
    QStringList parts;
    for (const char* key : {"Content", "Name", "Provider", "Mark", "Manufacture"}) {
        const QString text = record.Value(QString::fromLatin1(key)).toString();
        if (!text.isEmpty())
            parts << text;
    }
    // Each key the table has and fills adds its text, joined by a full-width semicolon; empty when
    // none does.
    return parts.join(QStringLiteral("；"));
}

// The parts run in a fixed order: the car, the duplicate mark, then the fill marker, which only
// Refuel and Charge records get and only when not a full fill.
QString StateOf(const ImportRecord& record, const QString& car) {
    QStringList states;
    if (!car.isEmpty())
        states << car;
    if (record.duplicate)
        states << QStringLiteral("已有");
    const bool fillUp =
        record.table == QLatin1String("Refuel") || record.table == QLatin1String("Charge");
    if (fillUp && record.fill != FillKind::Full)
        states << FillKindMarker(record.fill);
    return states.join(QStringLiteral("，"));
}

} // namespace

// Nine headers; ImportPreviewRow returns one cell for each, in this order.
QStringList ImportPreviewHeaders() {
    return {QStringLiteral("行"),       QStringLiteral("记录"), QStringLiteral("日期"),
            QStringLiteral("里程(KM)"), QStringLiteral("金额"), QStringLiteral("单价"),
            QStringLiteral("油量(升)"), QStringLiteral("文字"), QStringLiteral("说明")};
}

QString ImportCarText(const ImportCar& car) {
    return car.carId.isEmpty() ? QStringLiteral("新建车辆“%1”").arg(car.name)
                               : QStringLiteral("车辆“%1”").arg(car.name);
}

QStringList ImportPreviewRow(const ImportRecord& record, const QString& car) {
    QString amount = Money(record, "Amount");
    // An accessory's amount is Price times Countt rather than its Amount column, e.g. 12.5 and 4
    // give 50.
    if (record.table == QLatin1String("Accessory"))
        amount = FormatNumber(record.Value(QStringLiteral("Price")).toDouble() *
                                  record.Value(QStringLiteral("Countt")).toDouble(),
                              2);
    // The quantity column: a fill-up's litres, a charge's kWh.
    QString litres;
    // Other journals leave the quantity cell empty.
    if (record.table == QLatin1String("Charge"))
        litres = FormatEnergy(record.Value(QStringLiteral("KWh")).toDouble());
    if (record.table == QLatin1String("Refuel")) {
        const double money = record.Value(QStringLiteral("Amount")).toDouble();
        const double price = record.Value(QStringLiteral("Price")).toDouble();
        // As the refuel page computes it.
        litres = HasRefuelLitres(money, price) ? FormatNumber(RefuelLitres(money, price), 2)
                                               : QStringLiteral("--");
    }
    const QVariant miles = record.Value(QStringLiteral("Miles"));
    return {QString::number(record.line),
            TableTitle(record.table),
            record.Value(QStringLiteral("DateTimee")).toString(),
            miles.isValid() ? FormatNumber(miles.toDouble(), 2) : QString(),
            amount,
            Money(record, "Price"),
            litres,
            TextOf(record),
            StateOf(record, car)};
}

QString ImportSkipText(const ImportSkip& skip) {
    // The file name goes first only for a set of files.
    const QString text = QStringLiteral("第 %1 行：%2").arg(skip.line).arg(skip.reason);
    return skip.file.isEmpty() ? text : skip.file + QStringLiteral(" ") + text;
}

QString ImportPlanSummary(const ImportPlan& plan, int duplicates, bool includeDuplicates) {
    const int total = static_cast<int>(plan.records.size());
    // Duplicates are taken off unless they are included: 10 records with 3 duplicates give 7, or
    // 10 when included. plan.rows may exceed both, since skipped rows are counted as read.
    const int stored = includeDuplicates ? total : total - duplicates;
    QString text = QStringLiteral("共读到 %1 行，将导入 %2 条记录").arg(plan.rows).arg(stored);
    if (duplicates > 0)
        text += includeDuplicates
                    ? QStringLiteral("（其中 %1 条与已有记录相同，也将导入）").arg(duplicates)
                    : QStringLiteral("，%1 条与已有记录相同，不导入").arg(duplicates);
    if (!plan.skipped.empty())
        text += QStringLiteral("，跳过 %1 行").arg(plan.skipped.size());
    return text + QStringLiteral("。");
}

QString ImportOutcomeText(const ImportOutcome& outcome, int skipped) {
    QStringList parts;
    // Tables follow the TransferTables order, and those with nothing stored are left out.
    for (const TransferTable& table : TransferTables())
        if (const int count = outcome.stored.value(table.table); count > 0)
            parts << QStringLiteral("%1 %2 条").arg(TableTitle(table.table)).arg(count);
    // The "nothing imported" text is used only when no records were stored and no car was created.
    QString text = outcome.stored.isEmpty() && outcome.newCars.isEmpty()
                       ? QStringLiteral("没有导入任何记录。")
                       : QStringLiteral("已导入 %1 条记录：%2。")
                             .arg(outcome.Total())
                             .arg(parts.join(QStringLiteral("，")));
    if (!outcome.newCars.isEmpty())
        text += QStringLiteral("\n新建了 %1 辆车。").arg(outcome.newCars.size());
    if (outcome.duplicatesLeft > 0)
        text += QStringLiteral("\n%1 条已有的记录没有再导入。").arg(outcome.duplicatesLeft);
    if (skipped > 0)
        text += QStringLiteral("\n跳过了 %1 行无法读取的内容。").arg(skipped);
    return text;
}
