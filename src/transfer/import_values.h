#pragma once
// The values of one imported record, in its table's column order. A big
// file holds hundreds of thousands of records, so they are kept compact
// instead of a variant per column: numbers as doubles, and only the texts
// that were set (most columns of a record stay empty). Read back, each value
// has the type a variant list of the table would hold: a double, an int or
// a string, a null one where no text was set.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

struct TransferTable;

class ImportValues {
public:
    ImportValues() = default;
    // Every column of table at its empty value: 0 or a null string.
    explicit ImportValues(const TransferTable& table);

    qsizetype size() const;
    QVariant At(int column) const;
    // A number column takes value as a number, any other as a text.
    void Set(int column, const QVariant& value);
    QVariantList ToList() const;

private:
    const TransferTable* m_table = nullptr;
    struct Text {
        int slot = 0;
        QString text;
    };

    QList<double> m_numbers;
    QList<Text> m_texts;
};
