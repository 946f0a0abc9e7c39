#pragma once
// Any other CSV file: which column holds the date, the odometer, the
// amount, the unit price, the litres and the text (and for charges the kWh,
// the battery levels before and after and the way of charging), which
// journal the rows go to, and how its dates and numbers are written. A first guess comes
// from the header names and the first rows; the wizard lets the user change
// every part of it.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

enum class DateOrder { YearMonthDay, MonthDayYear, DayMonthYear };
QString DateOrderName(DateOrder order);

enum class MappedField {
    Date,
    Odometer,
    Amount,
    Price,
    Litres,
    Text,
    KWh,
    SocBefore,
    SocAfter,
    ChargeMode
};
inline constexpr int kMappedFieldCount = 10;
QString MappedFieldName(MappedField field);
// The field is read for rows that go to table: the charge's own fields only
// for the charging journal, which has no litres.
bool IsMappedFieldOf(MappedField field, const QString& table);

struct ColumnMapping {
    QString table = QStringLiteral("Refuel");
    std::array<int, kMappedFieldCount> columns{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}; // -1: none
    DateOrder dateOrder = DateOrder::YearMonthDay;
    bool decimalComma = false; // "12,5" is twelve and a half

    int Column(MappedField field) const { return columns[static_cast<int>(field)]; }
    int& Column(MappedField field) { return columns[static_cast<int>(field)]; }
    bool operator==(const ColumnMapping&) const = default;
};

// A date in the given order ("2021-03-05", "3/5/2021", "5.3.2021", with a
// time after a blank allowed); invalid when it does not read so.
QDate ParseDateInOrder(const QString& text, DateOrder order);
// A number with a decimal point or, when decimalComma, a decimal comma;
// group separators of the other kind are dropped. Empty reads 0.
bool ParseNumberWith(const QString& text, bool decimalComma, double& value);

// The order that reads the most of these dates; year first on a tie, then
// month first.
DateOrder DetectDateOrder(const QStringList& samples);
// True when the numbers are written with a decimal comma.
bool DetectDecimalComma(const QStringList& samples);

// The mapping the header names and the first rows suggest.
ColumnMapping GuessColumnMapping(const QStringList& headers,
                                 const std::vector<QStringList>& firstRows);
