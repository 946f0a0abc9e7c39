/*
 * Shared helpers for every reader. Free functions pull fields, join remark parts and build
 * ImportRecords whose values are set by column key. RowReader methods parse one field or skip the
 * row with a reason, and build fill-up, charge and cost records in kilometres and litres before
 * handing them to Take. A parse method returns false only after Skip, so its caller returns at
 * once and the row is dropped.
 */
#include "row_reader.h"

#include "text/text_helpers.h"
#include "transfer_tables.h"

QString Field(const CsvRecord& record, int column) {
    // A negative or out-of-range column reads as an empty string, so an absent column looks like
    // an empty field.
    return column >= 0 && column < record.fields.size() ? record.fields[column].trimmed()
                                                        : QString();
}

QString NoteField(const CsvRecord& record, int column) {
    if (column < 0 || column >= record.fields.size())
        return QString();
    QString text = record.fields[column];
    // Unlike Field, only trailing whitespace is cut, so a note keeps its leading indentation.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

QString JoinNotes(const QStringList& parts) {
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty())
            kept << part;
    // Example: {"note", "", "标签：x"} gives "note；标签：x".
    return kept.join(QStringLiteral("；"));
}

QString Labelled(const QString& label, const QString& value) {
    return value.isEmpty() ? QString() : label + QStringLiteral("：") + value;
}

bool IsTrue(const QString& text) {
    const QString t = text.trimmed().toLower();
    // Matching is case-insensitive after trimming. Anything else, an empty field included, is
    // false.
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes") ||
           t == QLatin1String("y");
}

ImportRecord NewRecord(const QString& table, int line) {
    ImportRecord record;
    record.table = table;
    record.line = line;
    // An unknown table leaves values default-built, and Set then ignores every key for it.
    if (const TransferTable* entry = FindTransferTable(table))
        record.values = ImportValues(*entry);
    return record;
}

void Set(ImportRecord& record, const QString& key, const QVariant& value) {
    if (const TransferTable* entry = FindTransferTable(record.table)) {
        // A key the table lacks is dropped without notice. This lets TakeCost set Provider even
        // for journals without that column.
        const int column = entry->ColumnOfKey(key);
        if (column >= 0)
            record.values.Set(column, value);
    }
}

QString StoredDate(const QDate& date) {
    // Zero-padded year/month/day with slashes: the form every reader stores.
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

bool RowReader::Number(const CsvRecord& record, int column, const QString& name, double& value) {
    // Parsing follows the plan's decimal-comma setting. On failure, the reason names the column
    // and quotes its text.
    if (ParseImportNumber(Field(record, column), value, m_plan.decimalComma))
        return true;
    Skip(record.line, QStringLiteral("“%1”不是数字：%2").arg(name, Field(record, column)));
    return false;
}

bool RowReader::Money(const CsvRecord& record, int column, const QString& name, double& value) {
    if (ParseImportMoney(Field(record, column), value, m_plan.decimalComma))
        return true;
    Skip(record.line, QStringLiteral("“%1”不是金额：%2").arg(name, Field(record, column)));
    return false;
}

bool RowReader::Date(const CsvRecord& record, int column, const QString& name, QString& date) {
    // The text is accepted when it parses in either day order, and is stored as written, not
    // converted. Each accepted date is added to m_plan.dateEvidence with its line.
    date = Field(record, column);
    const bool readable = ParseImportDate(date, DateOrder::MonthDayYear).isValid() ||
                          ParseImportDate(date, DateOrder::DayMonthYear).isValid();
    if (readable) {
        m_plan.dateEvidence.Add(date, record.line);
        return true;
    }
    Skip(record.line, QStringLiteral("“%1”不是日期：%2").arg(name, date));
    return false;
}

bool RowReader::Enough(const CsvRecord& record, int needed) {
    // Extra fields are allowed; only too few skip the row.
    if (record.fields.size() >= needed)
        return true;
    Skip(record.line,
         QStringLiteral("只有 %1 列，应有 %2 列").arg(record.fields.size()).arg(needed));
    return false;
}

void RowReader::TakeFillUp(int line, const QString& date, double odometer, double volume,
                           double money, FillKind kind, const QString& mark) {
    // The odometer and volume are scaled by the factors for the plan's distance and volume units,
    // so stored values are in km and litres.
    const double km = odometer * KmPerUnit(m_plan.distance);
    const double litres = volume * LitresPerUnit(m_plan.volume);
    ImportRecord record = NewRecord(kRefuel, line);
    Set(record, QStringLiteral("DateTimee"), date);
    Set(record, QStringLiteral("Miles"), RoundTo(km, 2));
    // The page shows litres as amount ÷ price: the price keeps every digit,
    // so that quotient is the file's volume, not one of a rounded price.
    const double amount = RoundTo(money, 2);
    Set(record, QStringLiteral("Amount"), amount);
    Set(record, QStringLiteral("Price"), litres > 0 ? amount / litres : 0.0);
    Set(record, QStringLiteral("Mark"), mark);
    Set(record, QStringLiteral("Reserved1"), FillKindMarker(kind));
    record.fill = kind;
    record.litres = litres;
    // Only fill-ups are flagged as needing gauge readings; TakeCharge leaves the flag unset.
    record.needsGauges = true;
    Take(std::move(record));
}

void RowReader::TakeCharge(int line, const ImportedCharge& charge) {
    ImportRecord record = NewRecord(kCharge, line);
    Set(record, QStringLiteral("DateTimee"), charge.date);
    // The odometer and amount are rounded to two places, while kWh, price and levels are stored as
    // given.
    Set(record, QStringLiteral("Miles"), RoundTo(charge.odometer * KmPerUnit(m_plan.distance), 2));
    Set(record, QStringLiteral("KWh"), charge.values.kwh);
    Set(record, QStringLiteral("Amount"), RoundTo(charge.values.amount, 2));
    Set(record, QStringLiteral("Price"), charge.values.price);
    Set(record, QStringLiteral("SocBefore"), charge.socBefore);
    Set(record, QStringLiteral("SocAfter"), charge.socAfter);
    Set(record, QStringLiteral("ChargeMode"), charge.mode);
    Set(record, QStringLiteral("Mark"), charge.mark);
    Set(record, QStringLiteral("Reserved1"), FillKindMarker(charge.kind));
    record.fill = charge.kind;
    Take(std::move(record));
}

void RowReader::TakeCost(const QString& table, int line, const QString& date, double odometer,
                         double money, const QString& content, const QString& mark,
                         const QString& provider) {
    ImportRecord record = NewRecord(table, line);
    Set(record, QStringLiteral("DateTimee"), date);
    Set(record, QStringLiteral("Miles"), RoundTo(odometer * KmPerUnit(m_plan.distance), 2));
    Set(record, QStringLiteral("Amount"), RoundTo(money, 2));
    Set(record, QStringLiteral("Content"), content);
    // Journals without a provider column keep it in the remark.
    const TransferTable* entry = FindTransferTable(table);
    const bool hasProvider = entry && entry->ColumnOfKey(QStringLiteral("Provider")) >= 0;
    // Provider is set either way; Set drops it when the column is missing, and the remark then
    // ends with "服务商：" and the name.
    Set(record, QStringLiteral("Provider"), provider);
    Set(record, QStringLiteral("Mark"),
        hasProvider ? mark : JoinNotes({mark, Labelled(QStringLiteral("服务商"), provider)}));
    Take(std::move(record));
}

void RowReader::NoteUnread(const QStringList& headers, const QList<int>& read,
                           const QString& where) {
    // Blank headers are never reported. When every named header was read, no note is added;
    // otherwise one note lists the rest, prefixed by where.
    QStringList unread;
    for (int i = 0; i < headers.size(); ++i)
        if (!read.contains(i) && !headers[i].trimmed().isEmpty())
            unread << headers[i].trimmed();
    if (!unread.isEmpty())
        m_plan.notes
            << QStringLiteral("%1不导入的列：%2。").arg(where, unread.join(QStringLiteral("、")));
}
