#pragma once
// Text conventions shared by the store and the pages: dates as
// "YYYY/MM/DD" texts, numbers read out of display texts, numbers shown
// with a unit.

#include <QDate>
#include <QString>
#include <cstdint>

// The dates a "YYYY/MM/DD" text holds that ParseDateText reads back:
// 1901/01/01 to 2098/12/31.
QDate FirstStorableDate();
QDate LastStorableDate();
bool IsStorableDate(const QDate& date);

// A date as a person types it: "2026/1/10", "2026-01-10", "2026.1.10" or
// "20260110". Empty text is no date (nothing); text that names no day
// that can be stored is refused.
struct TypedDate {
    bool Refused = false;
    QDate Date; // invalid when the text was empty
};
TypedDate ParseTypedDate(const QString& text);
// Why a typed date was refused.
QString TypedDateRefusal();

// Local midnight of a "YYYY/MM/DD" text (unpadded parts accepted) as seconds
// since the epoch; the current time for a text it cannot read.
std::int64_t ParseDateText(const QString& text);

// The number at the first run of digits, "." and "-" in the text; 0 if none.
double ExtractNumber(const QString& text);

// The number at the start of the text (leading blanks skipped), read the way
// the C library's decimal conversion reads it but independent of the locale;
// 0 when the text does not start with a number.
double TextToDouble(const QString& text);

// A number as a person types it, read by ParseTypedNumber.
enum class TypedNumberState {
    Number,   // a number was read
    NoNumber, // the text does not start with a number; it reads as 0
    TooLarge  // not finite, or too large for the money and odometer texts
};
struct TypedNumber {
    double value = 0;
    TypedNumberState state = TypedNumberState::NoNumber;
    bool Refused() const { return state == TypedNumberState::TooLarge; }
};

// Magnitude from which a typed number is refused: the money and odometer
// texts show their figures exactly only below it, and sums of such numbers
// stay finite.
inline constexpr double kTypedNumberLimit = 1e12;

// The number at the start of a typed text, as TextToDouble reads it, but
// also as people type numbers: full-width digits, point, plus and minus
// ("１２３", "－５") read as their ASCII forms, and "," or "，" between
// groups of three digits of the whole part are thousands separators
// ("1,234.5"). A text that starts with no number reads 0 (NoNumber).
TypedNumber ParseTypedNumber(const QString& text);

// Rounds half away from zero to the given number of decimals (clamped 0..7).
double RoundTo(double value, int decimals);

// Fixed-point text, decimals clamped to 0..7.
QString FormatNumber(double value, int decimals);

enum class UnitPlace { First, Last };
// The number joined to its unit by one blank.
QString FormatWithUnit(double value, int decimals, const QString& unit, UnitPlace place);

QString FormatMoney(double value);    // "￥ 12.50"
QString FormatOdometer(double value); // "12346 KM"
QString FormatGauge(double value);    // "3.50 格"
QString FormatLitres(double value);   // "30.00 升"
QString FormatFuelUse(double value);  // "8.33  L"
QString FormatEnergy(double value);   // "40.25 kWh"
QString FormatPercent(double value);  // "80 %"

// At most width characters from the start of text, never half of a
// character that takes two (a surrogate pair).
QString LeftWithin(const QString& text, int width);

// Trailing white space removed; the store trims what it reads this way.
QString TrimRight(const QString& text);
