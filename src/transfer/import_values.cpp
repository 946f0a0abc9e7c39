/*
 * Keeps one record's values in two compact lists, reached through each column's slot. Number
 * columns index a preallocated list of doubles. Text columns live as slot and text pairs that
 * exist only once set. At converts each value back to its column's variant type.
 */
#include "import_values.h"

#include "transfer_tables.h"

namespace {

bool IsNumber(FieldType type) {
    return type == FieldType::Double || type == FieldType::Integer;
}

} // namespace

// Holds one double per number column, all 0 at the start. The slots of number columns index into
// this list.
ImportValues::ImportValues(const TransferTable& table) : m_table(&table) {
    qsizetype numbers = 0;
    for (const TransferColumn& column : table.columns)
        numbers += IsNumber(column.type) ? 1 : 0;
    m_numbers.fill(0.0, numbers);
}

qsizetype ImportValues::size() const {
    return m_table ? static_cast<qsizetype>(m_table->columns.size()) : 0;
}

QVariant ImportValues::At(int column) const {
    const TransferColumn& entry = m_table->columns[column];
    switch (entry.type) {
    case FieldType::Double:
        return m_numbers[entry.slot];
    case FieldType::Integer:
        // Integers are stored as doubles and truncated on read, e.g. 3.9 reads as 3.
        return static_cast<int>(m_numbers[entry.slot]);
    default:
        // The search is linear over the texts set so far. A text that was never set reads as a
        // null string.
        for (const Text& text : m_texts)
            if (text.slot == entry.slot)
                return text.text;
        return QString();
    }
}

void ImportValues::Set(int column, const QVariant& value) {
    const TransferColumn& entry = m_table->columns[column];
    if (IsNumber(entry.type)) {
        m_numbers[entry.slot] = value.toDouble();
        return;
    }
    for (Text& text : m_texts)
        if (text.slot == entry.slot) {
            text.text = value.toString();
            return;
        }
    m_texts.append(Text{entry.slot, value.toString()});
}

QVariantList ImportValues::ToList() const {
    QVariantList list;
    list.reserve(size());
    for (int column = 0; column < size(); ++column)
        list << At(column);
    return list;
}
