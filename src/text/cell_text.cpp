/*
 * Converts, column kind by column kind, between stored numbers and the text with units that
 * journal cells show. LoadedCellText formats a stored value, and EditorCellText strips a cell back
 * to a bare number for its editor. NormalisedCellText parses what was typed and formats it again
 * through LoadedCellText, so a cell shows what the store keeps.
 */
#include "cell_text.h"

#include "text_helpers.h"

QString LoadedCellText(JournalColumnKind kind, double value) {
    switch (kind) {
    case JournalColumnKind::Odometer:
        return FormatOdometer(value);
    case JournalColumnKind::Money:
        return FormatMoney(value);
    case JournalColumnKind::Gauge:
        return FormatGauge(value);
    case JournalColumnKind::Energy:
        return FormatEnergy(value);
    case JournalColumnKind::Percent:
        return FormatPercent(value);
    case JournalColumnKind::Count:
        return FormatNumber(value, 0);
    // Every other kind, date and text included, gets two decimals.
    default:
        return FormatNumber(value, 2);
    }
}

double LoadedCellNumber(JournalColumnKind kind, double value) {
    // Whole kinds round to 0 places and every other kind to 2.
    const bool whole = kind == JournalColumnKind::Odometer || kind == JournalColumnKind::Count ||
                       kind == JournalColumnKind::Percent;
    return RoundTo(value, whole ? 0 : 2);
}

QString EditorCellText(JournalColumnKind kind, const QString& cellText) {
    if (cellText.isEmpty())
        return cellText; // nothing entered yet: nothing to edit
    switch (kind) {
    case JournalColumnKind::Odometer:
    case JournalColumnKind::Count:
    case JournalColumnKind::Percent:
        // ExtractNumber pulls the number out of the text with its unit, and it is written bare
        // with the kind's decimals: a money cell's 12.50 edits as 12.5 in two places.
        return FormatNumber(ExtractNumber(cellText), 0);
    case JournalColumnKind::Money:
    case JournalColumnKind::Gauge:
    case JournalColumnKind::Energy:
        return FormatNumber(ExtractNumber(cellText), 2);
    default:
        return cellText;
    }
}

std::optional<QString> NormalisedCellText(JournalColumnKind kind, const QString& typed) {
    switch (kind) {
    case JournalColumnKind::Odometer:
    case JournalColumnKind::Money:
    case JournalColumnKind::Gauge:
    case JournalColumnKind::Energy:
    case JournalColumnKind::Percent:
    case JournalColumnKind::Count:
        break;
    default:
        // Kinds that are not numbers come back exactly as typed, so only number kinds can be
        // refused.
        return typed;
    }
    const TypedNumber number = ParseTypedNumber(typed);
    if (number.Refused())
        return std::nullopt;
    // A level is judged after rounding to a whole number, as it will show: 100.4 passes, while any
    // negative value fails even if it would round to 0.
    if (kind == JournalColumnKind::Percent && (number.value < 0 || RoundTo(number.value, 0) > 100))
        return std::nullopt;
    // A count is kept as a whole number, so it shows as one.
    return LoadedCellText(kind, number.value);
}

QString AccessoryTotalText(const QString& priceText, const QString& countText) {
    // Multiplies the numbers read from the two shown texts: a price of 12.5 and a count of 3
    // format 37.5.
    return FormatMoney(ExtractNumber(priceText) * ExtractNumber(countText));
}

// Sample texts for measuring column widths; Count is a literal, and the free-text kinds give an
// empty string.
QString WidestCellText(JournalColumnKind kind) {
    switch (kind) {
    case JournalColumnKind::Label:
        return QStringLiteral("9999 *");
    case JournalColumnKind::Date:
        return QStringLiteral("2026/12/31");
    case JournalColumnKind::Odometer:
        return FormatOdometer(9999999);
    case JournalColumnKind::Money:
        return FormatMoney(9999999.99);
    case JournalColumnKind::Gauge:
        return FormatGauge(999.99);
    case JournalColumnKind::Energy:
        return FormatEnergy(9999.99);
    case JournalColumnKind::Percent:
        return FormatPercent(100);
    case JournalColumnKind::Count:
        return QStringLiteral("9999999");
    default:
        return {};
    }
}
