/*
 * Guesses how an arbitrary CSV file maps onto a journal, and reads its dates and numbers by that
 * guess. GuessColumnMapping matches header names against the per-field word lists through
 * FindColumn. It then samples the non-blank cells of the columns it found to choose a date order
 * with DetectDateOrder, which counts the dates ParseDateInOrder accepts, and a decimal mark with
 * DetectDecimalComma. Last, it picks the journal from which fields were found.
 */
#include "column_mapping.h"

#include "text/text_helpers.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// Header words that name each field, in lower case.
const std::array<QStringList, kMappedFieldCount>& FieldWords() {
    // Indexed by the value of MappedField, so the lists must follow the enum's order; the sixth
    // list names the Text field.
    static const std::array<QStringList, kMappedFieldCount> words{
        QStringList{"date", "day", "日期", "时间", "datum", "fecha"},
        QStringList{"odometer", "odo", "mileage", "km", "里程", "里程表", "公里数"},
        QStringList{"amount", "cost", "total", "总金额", "金额", "费用", "总价", "花费"},
        QStringList{"price", "unit price", "单价", "油价"},
        QStringList{"litres", "liters", "volume", "fuel", "quantity", "加油量", "油量", "升"},
        QStringList{"notes", "note", "description", "memo", "备注", "说明", "内容"},
        QStringList{"kwh", "energy", "充电量", "电量(kwh)", "charged"},
        QStringList{"充前电量", "soc before", "start soc", "soc start", "starting soc", "起始电量"},
        QStringList{"充后电量", "soc after", "end soc", "soc end", "ending soc", "结束电量"},
        QStringList{"充电方式", "charge mode", "charging mode", "charger type", "charger"},
    };
    return words;
}

// Index of the first matching header, or -1. An exact match in any column beats a prefix match:
// with headers "kmh" and "km", the word "km" takes "km" in the first pass. Within a pass, earlier
// words win over later ones.
int FindColumn(const QStringList& headers, const QStringList& words) {
    // Exact names first, then names that start with one of the words.
    for (int pass = 0; pass < 2; ++pass)
        for (const QString& word : words)
            for (qsizetype i = 0; i < headers.size(); ++i) {
                const QString name = headers[i].trimmed().toLower();
                if (pass == 0 ? name == word : name.startsWith(word))
                    return static_cast<int>(i);
            }
    return -1;
}

} // namespace

QString DateOrderName(DateOrder order) {
    switch (order) {
    case DateOrder::MonthDayYear:
        return QStringLiteral("月/日/年");
    case DateOrder::DayMonthYear:
        return QStringLiteral("日/月/年");
    case DateOrder::YearMonthDay:
        break;
    }
    return QStringLiteral("年-月-日");
}

QString MappedFieldName(MappedField field) {
    switch (field) {
    case MappedField::Date:
        return QStringLiteral("日期");
    case MappedField::Odometer:
        return QStringLiteral("里程表");
    case MappedField::Amount:
        return QStringLiteral("金额");
    case MappedField::Price:
        return QStringLiteral("单价");
    case MappedField::Litres:
        return QStringLiteral("油量");
    case MappedField::KWh:
        return QStringLiteral("充电量(kWh)");
    case MappedField::SocBefore:
        return QStringLiteral("充前电量(%)");
    case MappedField::SocAfter:
        return QStringLiteral("充后电量(%)");
    case MappedField::ChargeMode:
        return QStringLiteral("充电方式");
    case MappedField::Text:
        break;
    }
    return QStringLiteral("文字");
}

bool IsMappedFieldOf(MappedField field, const QString& table) {
    const bool charge = table == QLatin1String("Charge");
    switch (field) {
    case MappedField::Litres:
        return !charge;
    case MappedField::KWh:
    case MappedField::SocBefore:
    case MappedField::SocAfter:
    case MappedField::ChargeMode:
        return charge;
    default:
        return true;
    }
}

QDate ParseDateInOrder(const QString& text, DateOrder order) {
    // Three digit groups split by "-", "/", "." or 年 and 月, an optional 日, and anything after a
    // blank or "T" ignored, so "2021-03-05 08:30" matches. The first and last groups take up to
    // four digits because either may hold the year.
    static const QRegularExpression parts(
        QStringLiteral("^\\s*(\\d{1,4})[-/.年](\\d{1,2})[-/.月](\\d{1,4})日?(?:[ T].*)?$"));
    const QRegularExpressionMatch match = parts.match(text);
    if (!match.hasMatch())
        return {};
    const int a = match.captured(1).toInt(), b = match.captured(2).toInt(),
              c = match.captured(3).toInt();
    // Digit counts, not values, place the year: year first needs a first group of four digits, and
    // the other orders need a last group of four or two.
    const int firstLength = static_cast<int>(match.capturedLength(1));
    const int lastLength = static_cast<int>(match.capturedLength(3));
    int year = 0, month = 0, day = 0;
    switch (order) {
    case DateOrder::YearMonthDay:
        if (firstLength != 4)
            return {};
        year = a, month = b, day = c;
        break;
    case DateOrder::MonthDayYear:
        if (lastLength != 4 && lastLength != 2)
            return {};
        // Two digits mean 20xx: "3/5/21" gives 2021-03-05, while "3/5/99" gives 2099, which
        // IsStorableDate refuses.
        month = a, day = b, year = lastLength == 2 ? 2000 + c : c;
        break;
    case DateOrder::DayMonthYear:
        if (lastLength != 4 && lastLength != 2)
            return {};
        day = a, month = b, year = lastLength == 2 ? 2000 + c : c;
        break;
    }
    const QDate date(year, month, day);
    return date.isValid() && IsStorableDate(date) ? date : QDate();
}

// On failure value stays 0 and false is returned. With decimalComma, "1.234,5" drops its points,
// the comma becomes a point and QLocale::c() reads 1234.5; without it, "1,234.5" drops the comma.
// Blanks are removed too, so "1 234" reads 1234.
bool ParseNumberWith(const QString& text, bool decimalComma, double& value) {
    QString t = text.trimmed();
    value = 0;
    if (t.isEmpty())
        return true;
    t.remove(QLatin1Char(' '));
    if (decimalComma) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else
        t.remove(QLatin1Char(','));
    bool ok = false;
    const double number = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(number) || std::abs(number) >= kTypedNumberLimit)
        return false;
    value = number + 0.0;
    return true;
}

// The first order with the highest count wins, since a later one must beat it strictly, and year
// first wins when no sample reads. Example: "5/3/2021" and "25/3/2021" read month first once
// (month 25 fails) but day first twice.
DateOrder DetectDateOrder(const QStringList& samples) {
    DateOrder best = DateOrder::YearMonthDay;
    int bestCount = -1;
    for (DateOrder order :
         {DateOrder::YearMonthDay, DateOrder::MonthDayYear, DateOrder::DayMonthYear}) {
        int count = 0;
        for (const QString& sample : samples)
            count += ParseDateInOrder(sample, order).isValid() ? 1 : 0;
        if (count > bestCount) {
            best = order;
            bestCount = count;
        }
    }
    return best;
}

// A sample counts for the comma when a comma comes before its last one or two digits ("1.234,56"),
// and for the point when a point comes before its last digits ("1,234.56"). "1,234" matches
// neither, and a tie keeps the point.
bool DetectDecimalComma(const QStringList& samples) {
    static const QRegularExpression commaDecimal(QStringLiteral("^-?[\\d.]*\\d,\\d{1,2}$"));
    static const QRegularExpression pointDecimal(QStringLiteral("^-?[\\d,]*\\d\\.\\d+$"));
    int comma = 0, point = 0;
    for (const QString& sample : samples) {
        const QString t = sample.trimmed();
        comma += commaDecimal.match(t).hasMatch() ? 1 : 0;
        point += pointDecimal.match(t).hasMatch() ? 1 : 0;
    }
    return comma > point;
}

ColumnMapping GuessColumnMapping(const QStringList& headers,
                                 const std::vector<QStringList>& firstRows) {
    ColumnMapping mapping;
    // Fields are taken in enum order; when a later field's words find a column already taken, that
    // field stays at -1 rather than trying another column.
    for (int f = 0; f < kMappedFieldCount; ++f) {
        const int column = FindColumn(headers, FieldWords()[f]);
        // A column serves one field only.
        if (column >= 0 && std::find(mapping.columns.begin(), mapping.columns.end(), column) ==
                               mapping.columns.end())
            mapping.columns[f] = column;
    }
    const auto samples = [&](int column) {
        QStringList texts;
        if (column >= 0)
            for (const QStringList& row : firstRows)
                if (column < row.size() && !row[column].trimmed().isEmpty())
                    texts << row[column];
        return texts;
    };
    mapping.dateOrder = DetectDateOrder(samples(mapping.Column(MappedField::Date)));
    // All numeric columns are pooled, so one decimal mark is chosen for the whole file.
    QStringList numbers;
    for (MappedField field :
         {MappedField::Odometer, MappedField::Amount, MappedField::Price, MappedField::Litres,
          MappedField::KWh, MappedField::SocBefore, MappedField::SocAfter})
        numbers << samples(mapping.Column(field));
    mapping.decimalComma = DetectDecimalComma(numbers);
    // kWh without litres are charges.
    const bool charge =
        mapping.Column(MappedField::KWh) >= 0 && mapping.Column(MappedField::Litres) < 0;
    const bool fuel =
        mapping.Column(MappedField::Litres) >= 0 || mapping.Column(MappedField::Price) >= 0;
    mapping.table = charge ? QStringLiteral("Charge")
                    : fuel ? QStringLiteral("Refuel")
                           : QStringLiteral("DailyCost");
    return mapping;
}
