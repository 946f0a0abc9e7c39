/*
 * Reads rows of the program's own export against the TransferTable its header matched. Each field
 * is converted by its column's type and dates are checked. The record is taken whole, or the row
 * is skipped with the first reason found.
 */
#include "own_reader.h"

#include "csv_writer.h"
#include "transfer_tables.h"

namespace {

// Date columns that may be empty: the purchase date, a reminder's dates.
bool IsOptionalDate(const QString& key) {
    return key == QLatin1String("BuyDate") || key == QLatin1String("DueDate") ||
           key == QLatin1String("DoneDate");
}

} // namespace

bool OwnReader::Row(const CsvRecord& record) {
    const int expected = m_columns;
    // The field count must equal the header's exactly, not just reach it. An older export's
    // shorter header makes m_columns smaller than the table.
    if (record.fields.size() != expected) {
        Skip(record.line,
             QStringLiteral("有 %1 列，表头有 %2 列").arg(record.fields.size()).arg(expected));
        return true;
    }
    ImportRecord out = NewRecord(m_table.table, record.line);
    for (int i = 0; i < expected; ++i) {
        const TransferColumn& column = m_table.columns[i];
        const QString& text = record.fields[i];
        switch (column.type) {
        case FieldType::Double: {
            double value = 0;
            if (!Number(record, i, column.header, value))
                return true;
            out.values.Set(i, value);
            break;
        }
        case FieldType::Integer: {
            bool ok = false;
            // An empty integer field stores 0. Text such as "3.5" or "12a" fails toInt and skips
            // the row.
            const int value = text.trimmed().isEmpty() ? 0 : text.trimmed().toInt(&ok);
            if (!ok && !text.trimmed().isEmpty()) {
                Skip(record.line, QStringLiteral("“%1”不是整数：%2").arg(column.header, text));
                return true;
            }
            out.values.Set(i, value);
            break;
        }
        default:
            // DateTimee is checked whatever its text, so an empty main date skips the row.
            // Optional dates are checked only when written; an empty one is stored through
            // CsvPlainText like other text.
            if (column.key == QLatin1String("DateTimee") ||
                (IsOptionalDate(column.key) && !text.trimmed().isEmpty())) {
                QString date;
                if (!Date(record, i, column.header, date))
                    return true;
                out.values.Set(i, date);
            } else
                out.values.Set(i, CsvPlainText(text));
        }
    }
    // Only a shorter header sets columnsInFile; a full-width file leaves it at its default.
    if (expected < static_cast<int>(m_table.columns.size()))
        out.columnsInFile = expected;
    // A refuel record's fill kind is decoded from its Reserved1 marker, so record.fill agrees with
    // the stored marker.
    if (out.table == kRefuel)
        out.fill = FillKindFromMarker(
            out.values.At(m_table.ColumnOfKey(QStringLiteral("Reserved1"))).toString());
    Take(std::move(out));
    return true;
}
