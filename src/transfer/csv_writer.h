#pragma once
// Writing CSV text (RFC 4180): fields joined by commas, a field quoted when
// it holds a comma, a quote or a line break, quotes doubled, records ended
// by CR LF; numbers with a dot and no separators, dates as YYYY-MM-DD.

#include <QString>
#include <QStringList>

// The bytes a CSV file starts with, so spreadsheet programs read UTF-8.
inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// One record with its line ending.
QString CsvLine(const QStringList& fields);

// The shortest text that reads back as exactly this number; never an
// exponent, never a thousands separator.
QString CsvNumber(double value);

// A stored "YYYY/MM/DD" date as "YYYY-MM-DD"; a text that is no such date
// goes out unchanged.
QString CsvDate(const QString& stored);

// A text field as a spreadsheet will not run it as a formula: a text that
// starts with "=", "+", "-", "@", a tab or a CR (or with "'") gets a "'" in
// front. CsvPlainText takes it off again, so texts travel unchanged.
QString CsvSafeText(const QString& text);
QString CsvPlainText(const QString& field);
