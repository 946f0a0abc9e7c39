#include "row_reader.h"

#include "text/text_helpers.h"
#include "transfer_tables.h"

QString Field(const CsvRecord& record, int column) {
    return column >= 0 && column < record.fields.size() ? record.fields[column].trimmed()
                                                        : QString();
}

bool IsTrue(const QString& text) {
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes") ||
           t == QLatin1String("y");
}

ImportRecord NewRecord(const QString& table, int line) {
    ImportRecord record;
    record.table = table;
    record.line = line;
    if (const TransferTable* entry = FindTransferTable(table))
        for (const TransferColumn& column : entry->columns)
            record.values << (column.type == FieldType::Double
                                  ? QVariant(0.0)
                                  : (column.type == FieldType::Integer ? QVariant(0)
                                                                       : QVariant(QString())));
    return record;
}

void Set(ImportRecord& record, const QString& key, const QVariant& value) {
    if (const TransferTable* entry = FindTransferTable(record.table)) {
        const int column = entry->ColumnOfKey(key);
        if (column >= 0)
            record.values[column] = value;
    }
}

QString StoredDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

bool RowReader::Number(const CsvRecord& record, int column, const QString& name, double& value) {
    if (ParseImportNumber(Field(record, column), value))
        return true;
    Skip(record.line, QStringLiteral("“%1”不是数字：%2").arg(name, Field(record, column)));
    return false;
}

bool RowReader::Date(const CsvRecord& record, int column, const QString& name, QDate& date) {
    date = ParseImportDate(Field(record, column));
    if (date.isValid())
        return true;
    Skip(record.line, QStringLiteral("“%1”不是日期：%2").arg(name, Field(record, column)));
    return false;
}

bool RowReader::Enough(const CsvRecord& record, int needed) {
    if (record.fields.size() >= needed)
        return true;
    Skip(record.line,
         QStringLiteral("只有 %1 列，应有 %2 列").arg(record.fields.size()).arg(needed));
    return false;
}

void RowReader::TakeFillUp(int line, const QDate& date, double odometer, double volume,
                           double money, FillKind kind, const QString& mark) {
    const double km = odometer * KmPerUnit(m_plan.distance);
    const double litres = volume * LitresPerUnit(m_plan.volume);
    ImportRecord record = NewRecord(kRefuel, line);
    Set(record, QStringLiteral("DateTimee"), StoredDate(date));
    Set(record, QStringLiteral("Miles"), RoundTo(km, 2));
    Set(record, QStringLiteral("Amount"), RoundTo(money, 2));
    Set(record, QStringLiteral("Price"), litres > 0 ? RoundTo(money / litres, 2) : 0.0);
    Set(record, QStringLiteral("Mark"), mark);
    Set(record, QStringLiteral("Reserved1"), FillKindMarker(kind));
    record.fill = kind;
    record.litres = litres;
    record.needsGauges = true;
    Take(std::move(record));
}

void RowReader::TakeCost(const QString& table, int line, const QDate& date, double odometer,
                         double money, const QString& content, const QString& mark) {
    ImportRecord record = NewRecord(table, line);
    Set(record, QStringLiteral("DateTimee"), StoredDate(date));
    Set(record, QStringLiteral("Miles"), RoundTo(odometer * KmPerUnit(m_plan.distance), 2));
    Set(record, QStringLiteral("Amount"), RoundTo(money, 2));
    Set(record, QStringLiteral("Content"), content);
    Set(record, QStringLiteral("Mark"), mark);
    Take(std::move(record));
}
