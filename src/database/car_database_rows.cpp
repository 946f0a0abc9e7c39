// Whole-row reading and writing of the car database, for the data transfer.

#include "car_database.h"

#include "car_schema.h"
#include "text/text_helpers.h"

#include <cmath>

namespace {

QString Quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Rows of one car come in date order where the table has dates, so a file
// reads like the page; then by record so equal dates keep their entry order.
QString OrderOf(const CMyTable& table) {
    QStringList order{QStringLiteral("CarID")};
    for (const char* column : {"DateTimee", "RecID"})
        if (FindSchemaField(table, QString::fromLatin1(column)))
            order << QString::fromLatin1(column);
    return order.join(QStringLiteral(", "));
}

} // namespace

// Returns one list per row, in TransferFields order, for one car or, when carId is empty, for
// every car. Gives nullopt for a table the schema lacks or a failed query, and an empty vector
// when nothing matches. The car is bound as a parameter, never pasted into the text.
std::optional<std::vector<QVariantList>> CCarDatabase::ListTableRows(const QString& table,
                                                                     const QString& carId) {
    const CMyTable* definition = FindSchemaTable(table);
    if (!definition)
        return std::nullopt;
    const std::vector<CMyField> fields = TransferFields(*definition);
    QStringList columns;
    for (const CMyField& field : fields)
        columns << Quoted(field.Name);
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(columns.join(QStringLiteral(", ")), Quoted(definition->Name));
    QVariantList values;
    if (!carId.isEmpty()) {
        sql += QStringLiteral(" WHERE CarID = ?");
        values << carId;
    }
    // Refuel, for example, sorts by "CarID, DateTimee, RecID", Reminder by "CarID, RecID" and
    // CarList by CarID alone.
    sql += QStringLiteral(" ORDER BY ") + OrderOf(*definition);
    auto rs = m_connection.Execute(sql, values);
    if (!rs || !rs->IsOpen())
        return std::nullopt;
    std::vector<QVariantList> rows;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        QVariantList& row = rows.emplace_back();
        // Result column i is fields[i], because the SELECT listed the columns in that same order,
        // so each value is read with its own column's type.
        for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
            switch (fields[i].Type) {
            case FieldType::Double: {
                double number = 0;
                rs->GetValueDouble(i, number);
                // A NaN or infinite number is listed as 0.0, a value InsertTableRow accepts.
                row << (std::isfinite(number) ? number : 0.0);
                break;
            }
            case FieldType::Integer: {
                int number = 0;
                rs->GetValueLong(i, number);
                row << number;
                break;
            }
            default: {
                QString text;
                rs->GetValueString(i, text);
                row << TrimRight(text);
                break;
            }
            }
        }
    }
    return rows;
}

bool CCarDatabase::InsertTableRow(const QString& table, const QVariantList& values) {
    const CMyTable* definition = FindSchemaTable(table);
    if (!definition)
        return false;
    const std::vector<CMyField> fields = TransferFields(*definition);
    // Values must give one entry per TransferFields column, in the same order ListTableRows
    // produces, so a listed row can be inserted as it stands. A count off by one fails before
    // anything is written.
    if (values.size() != static_cast<qsizetype>(fields.size()))
        return false;
    QStringList columns, marks;
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
        columns << Quoted(fields[i].Name);
        marks << QStringLiteral("?");
        // One NaN or infinite number in a Double column rejects the whole row.
        if (fields[i].Type == FieldType::Double && !std::isfinite(values[i].toDouble()))
            return false;
    }
    return Write(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(Quoted(definition->Name), columns.join(QStringLiteral(", ")),
                          marks.join(QStringLiteral(", "))),
                 values);
}
