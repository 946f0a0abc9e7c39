#include "text_helpers.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace {

bool IsNumberChar(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
           c == QLatin1Char('-');
}

// The longest valid decimal number at the start of an ASCII buffer, like the
// C library's conversion but independent of the process locale.
double LeadingDouble(const char* begin, const char* end) {
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ec != std::errc() || ptr == begin || !std::isfinite(value))
        return 0;
    return value;
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Full-width forms (U+FF01 .. U+FF5E) stand for the ASCII characters
// 0x21 .. 0x7E, the way Chinese input methods type digits and signs.
QChar HalfWidth(QChar c) {
    const char16_t code = c.unicode();
    if (code >= 0xFF01 && code <= 0xFF5E)
        return QChar(static_cast<char16_t>(code - 0xFEE0));
    if (code == 0x2212) // minus sign
        return QLatin1Char('-');
    return c;
}

// The text with the thousands separators of its leading number dropped: a
// "," after a first group of one to three digits and before exactly three
// digits, repeated. Any other comma ends the number, as before.
std::string WithoutGroupSeparators(const std::string& text) {
    std::size_t whole = 0;
    if (whole < text.size() && (text[whole] == '+' || text[whole] == '-'))
        ++whole;
    std::size_t at = whole;
    while (at < text.size() && IsAsciiDigit(text[at]))
        ++at;
    if (at - whole < 1 || at - whole > 3)
        return text;
    std::string result = text.substr(0, at);
    const auto isGroup = [&text](std::size_t comma) {
        return comma + 3 < text.size() && text[comma] == ',' && IsAsciiDigit(text[comma + 1]) &&
               IsAsciiDigit(text[comma + 2]) && IsAsciiDigit(text[comma + 3]) &&
               (comma + 4 == text.size() || !IsAsciiDigit(text[comma + 4]));
    };
    if (!isGroup(at))
        return text;
    for (; isGroup(at); at += 4)
        result.append(text, at + 1, 3);
    result.append(text, at, std::string::npos);
    return result;
}

// Whether a decimal number the conversion found out of range is too large
// rather than too small to hold.
bool Overflows(const char* begin, const char* end) {
    const char* exponent = std::find_if(begin, end, [](char c) { return c == 'e' || c == 'E'; });
    if (exponent != end)
        return exponent + 1 == end || exponent[1] != '-';
    const char* point = std::find(begin, end, '.');
    return std::any_of(begin, point, [](char c) { return c >= '1' && c <= '9'; });
}

// 10^0 .. 10^7, the scales of the decimals a number is rounded to; exact,
// as std::pow gives them, without its cost for every number of a journal.
constexpr std::array<double, 8> kPowersOfTen = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};

} // namespace

QDate FirstStorableDate() {
    return QDate(1901, 1, 1);
}

QDate LastStorableDate() {
    return QDate(2098, 12, 31);
}

bool IsStorableDate(const QDate& date) {
    return date.isValid() && date >= FirstStorableDate() && date <= LastStorableDate();
}

TypedDate ParseTypedDate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Year, month and day with "/", "-" or "." between them, or the eight
    // digits of "20260110".
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})(?:[/.\\-](\\d{1,2})[/.\\-](\\d{1,2})|(\\d{2})(\\d{2}))$"));
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch())
        return {true, {}};
    const bool separated = !match.captured(2).isEmpty();
    const QDate date(match.captured(1).toInt(), match.captured(separated ? 2 : 4).toInt(),
                     match.captured(separated ? 3 : 5).toInt());
    if (!date.isValid() || !IsStorableDate(date))
        return {true, {}};
    return {false, date};
}

QString TypedDateRefusal() {
    return QStringLiteral(
               "日期无效，请按 2026/03/01 的格式输入 %1 至 %2 之间的日期，记录没有改变！")
        .arg(FirstStorableDate().toString(QStringLiteral("yyyy/MM/dd")),
             LastStorableDate().toString(QStringLiteral("yyyy/MM/dd")));
}

std::int64_t ParseDateText(const QString& text) {
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    if (text.size() < 8 || text.size() > 10)
        return now;
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return now;
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || !std::all_of(part.begin(), part.end(), [](QChar c) {
                return c >= QLatin1Char('0') && c <= QLatin1Char('9');
            }))
            return now;
        values[i] = part.toInt();
    }
    const int year = values[0], month = values[1], day = values[2];
    if (year < 1901 || year > 2098 || month < 1 || month > 12 || day < 1 || day > 31)
        return now;
    // A day past the end of its month rolls over into the next month.
    const QDate date = QDate(year, month, 1).addDays(day - 1);
    return QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
}

double ExtractNumber(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && !IsNumberChar(text[start]))
        ++start;
    qsizetype end = start;
    while (end < text.size() && IsNumberChar(text[end]))
        ++end;
    const QByteArray run = text.mid(start, end - start).toLatin1();
    return LeadingDouble(run.constData(), run.constData() + run.size());
}

double TextToDouble(const QString& text) {
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    // from_chars takes no plus sign; the C conversion does.
    if (begin != end && *begin == '+' && (end - begin < 2 || begin[1] != '-'))
        ++begin;
    return LeadingDouble(begin, end);
}

TypedNumber ParseTypedNumber(const QString& text) {
    QString halfWidth;
    halfWidth.reserve(text.size());
    for (const QChar c : text)
        halfWidth.append(HalfWidth(c));
    const std::string ascii = WithoutGroupSeparators(halfWidth.trimmed().toStdString());
    const char* begin = ascii.data();
    const char* end = begin + ascii.size();
    if (begin != end && *begin == '+' && (end - begin < 2 || begin[1] != '-'))
        ++begin;
    // A number starts with a digit or a point before one; "inf" and "nan"
    // are words, not numbers a person types.
    const char* first = begin != end && *begin == '-' ? begin + 1 : begin;
    const bool startsNumber =
        first != end &&
        (IsAsciiDigit(*first) || (*first == '.' && first + 1 != end && IsAsciiDigit(first[1])));
    if (!startsNumber)
        return {};
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        if (!Overflows(begin, ptr))
            return {0, TypedNumberState::Number};
        return {*begin == '-' ? -HUGE_VAL : HUGE_VAL, TypedNumberState::TooLarge};
    }
    if (ec != std::errc())
        return {};
    if (!std::isfinite(value) || std::abs(value) >= kTypedNumberLimit)
        return {value, TypedNumberState::TooLarge};
    return {value + 0.0, TypedNumberState::Number};
}

double RoundTo(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 7);
    const double scale = kPowersOfTen[static_cast<std::size_t>(decimals)];
    const double scaled = std::abs(value * scale);
    if (!std::isfinite(scaled) || scaled >= 4503599627370496.0) // 2^52: no fraction left
        return value;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // Decimal halves such as 2.675 are stored a few units in the last place
    // below the half; they count as halves and round away from zero.
    const bool half = std::abs(fraction - 0.5) <= 4 * DBL_EPSILON * scaled;
    const double rounded = (half || fraction > 0.5) ? whole + 1 : whole;
    // Adding 0.0 turns a rounded -0 into 0, so "-0.00" is never shown.
    return std::copysign(rounded / scale, value) + 0.0;
}

QString FormatNumber(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 7);
    return QString::number(RoundTo(value, decimals), 'f', decimals);
}

QString FormatWithUnit(double value, int decimals, const QString& unit, UnitPlace place) {
    const QString number = FormatNumber(value, decimals);
    return place == UnitPlace::First ? unit + QLatin1Char(' ') + number
                                     : number + QLatin1Char(' ') + unit;
}

QString FormatMoney(double value) {
    return FormatWithUnit(value, 2, QStringLiteral("￥"), UnitPlace::First);
}

QString FormatOdometer(double value) {
    return FormatWithUnit(value, 0, QStringLiteral("KM"), UnitPlace::Last);
}

QString FormatGauge(double value) {
    return FormatWithUnit(value, 2, QStringLiteral("格"), UnitPlace::Last);
}

QString FormatLitres(double value) {
    return FormatWithUnit(value, 2, QStringLiteral("升"), UnitPlace::Last);
}

QString FormatFuelUse(double value) {
    return FormatWithUnit(value, 2, QStringLiteral(" L"), UnitPlace::Last);
}

QString FormatEnergy(double value) {
    return FormatWithUnit(value, 2, QStringLiteral("kWh"), UnitPlace::Last);
}

QString FormatPercent(double value) {
    return FormatWithUnit(value, 0, QStringLiteral("%"), UnitPlace::Last);
}

QString LeftWithin(const QString& text, int width) {
    if (width < 0 || text.size() <= width)
        return text;
    qsizetype end = width;
    if (end > 0 && text[end - 1].isHighSurrogate())
        --end;
    return text.left(end);
}

QString TrimRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return end == text.size() ? text : text.left(end);
}
