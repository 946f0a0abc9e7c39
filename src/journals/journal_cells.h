#pragma once
// How a journal cell's text is shown, handed to its editor and read back:
// numbers live in the cells as display text with a unit.

#include "journal_layout.h"

#include <QString>

// The text a cell shows for a stored number of its kind.
QString LoadedCellText(JournalColumnKind kind, double value);
// The number LoadedCellText's text reads back as (ExtractNumber): the value
// rounded to the kind's decimals.
double LoadedCellNumber(JournalColumnKind kind, double value);

// The bare number the editor of a numeric cell starts from; other kinds,
// and cells with nothing entered yet, keep their text.
QString EditorCellText(JournalColumnKind kind, const QString& cellText);

// The cell text after an edit: typed numbers are read as a decimal number
// (0 when the text does not start with one) and shown in their kind's
// format; a count and texts stay as typed.
QString NormalisedCellText(JournalColumnKind kind, const QString& typed);

// The accessory total: price times count.
QString AccessoryTotalText(const QString& priceText, const QString& countText);
