/*
 * Turns values into CSV text. CsvLine joins fields by commas, quotes any field NeedsQuotes flags,
 * doubles its quotes and ends the record with CR LF. CsvNumber, CsvDate and CsvSafeText shape
 * single values before they go into a line. CsvPlainText undoes CsvSafeText when a field is read
 * back.
 */
#include "csv_writer.h"

#include <QDate>
#include <QLocale>

namespace {

bool NeedsQuotes(const QString& field) {
    for (const QChar c : field)
        // A semicolon or a tab unquoted could make a reader take it for the
        // separator, as European spreadsheets write them.
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r') || c == QLatin1Char(';') || c == QLatin1Char('\t'))
            return true;
    return false;
}

bool StartsLikeFormula(const QString& text) {
    if (text.isEmpty())
        return false;
    // The apostrophe is itself a trigger, so "'abc" goes out as "''abc", and CsvPlainText strips
    // exactly one to give "'abc" back.
    static const QString triggers = QStringLiteral("=+-@\t\r'");
    return triggers.contains(text.front());
}

} // namespace

QString CsvLine(const QStringList& fields) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        const QString& field = fields[i];
        if (NeedsQuotes(field)) {
            QString quoted = field;
            // A"b goes out as "A""b", the quoted form RFC 4180 reads back as A"b.
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            line += QLatin1Char('"') + quoted + QLatin1Char('"');
        } else
            line += field;
    }
    return line + QStringLiteral("\r\n");
}

QString CsvNumber(double value) {
    // The comparison also holds for -0.0, so both zeros go out as "0".
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString CsvDate(const QString& stored) {
    const QDate date = QDate::fromString(stored, QStringLiteral("yyyy/MM/dd"));
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : stored;
}

QString CsvSafeText(const QString& text) {
    return StartsLikeFormula(text) ? QLatin1Char('\'') + text : text;
}

QString CsvPlainText(const QString& field) {
    // Only an apostrophe followed by a trigger is taken off, so "'s" stays whole while "'=1" reads
    // back as "=1".
    if (field.size() >= 2 && field.front() == QLatin1Char('\'') && StartsLikeFormula(field.mid(1)))
        return field.mid(1);
    return field;
}
