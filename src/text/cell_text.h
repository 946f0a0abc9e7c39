#pragma once
// How a journal cell's text is shown, handed to its editor and read back:
// numbers live in the cells as display text with a unit.

#include <QString>
#include <optional>

// What a grid column holds, which decides how its cells read and edit.
enum class JournalColumnKind {
    Label,       // the fixed row-label column
    Date,        // date picker, "YYYY/MM/DD"
    Odometer,    // "12346 KM"
    Money,       // "￥ 12.50"
    Count,       // whole number, typed text kept
    Gauge,       // "3.50 格"
    Energy,      // "40.25 kWh"
    Percent,     // "80 %", a battery level from 0 to 100
    Text,        // as typed
    HistoryText, // as typed, with the car's earlier entries offered
    Computed,    // read-only, grey, never stored
    RecId        // hidden record identifier
};

// The widest text a cell of a number kind shows for the largest value
// typed in practice (￥ 9999999.99, 9999999 KM); the label column's for row
// 9999; empty for the kinds of free text.
QString WidestCellText(JournalColumnKind kind);

// The text a cell shows for a stored number of its kind.
QString LoadedCellText(JournalColumnKind kind, double value);
// The number LoadedCellText's text reads back as (ExtractNumber): the value
// rounded to the kind's decimals.
double LoadedCellNumber(JournalColumnKind kind, double value);

// The bare number the editor of a numeric cell starts from; other kinds,
// and cells with nothing entered yet, keep their text.
QString EditorCellText(JournalColumnKind kind, const QString& cellText);

// The cell text after an edit: a typed number (ParseTypedNumber; 0 when the
// text does not start with one) shown in its kind's format, which is the
// value the store keeps; texts stay as typed. Nothing when the number is
// refused: too large, or a level outside 0 to 100.
std::optional<QString> NormalisedCellText(JournalColumnKind kind, const QString& typed);

// The accessory total: price times count.
QString AccessoryTotalText(const QString& priceText, const QString& countText);
