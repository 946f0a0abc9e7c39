#pragma once
// What sets the journal pages apart: table, columns (header, kind,
// stored field), remembered-input class, caption, totals field, the
// OdometerMask bit and the columns' widths. The pages are built from
// these descriptions; the arithmetic on them lives here too.

#include "database/journal_records.h"
#include "kit/column_sharing.h"
#include "text/cell_text.h"

#include <QString>
#include <initializer_list>
#include <optional>
#include <vector>

// Where a column's value lives in a journal record: a text or a number.
struct JournalFieldAccess {
    QString JOURNALREC::*text = nullptr;
    double JOURNALREC::*number = nullptr;
};

struct JournalColumn {
    QString header;
    JournalColumnKind kind;
    QString field;             // the table column it is stored in; empty when none
    JournalFieldAccess access; // the record member of that column
    int maxLength = 0;         // characters an editor accepts; 0 when unlimited
    QString widest;            // a computed column's widest figure
};

struct JournalLayout {
    QString table;
    std::vector<JournalColumn> columns;
    QString captionFormat;                       // "%.2f" placeholders, filled in order
    std::vector<double JOURNALTOTALS::*> totals; // the fields the caption shows
    int summedColumn = -1;   // the column summed into totals[0]; -1: own rule or none
    int odometerMaskBit = 0; // 0: the odometer column is always shown
    int historyClass = 0;    // InputHistoryClass of the history column
    std::vector<int> widths; // of the columns shown, when there is room

    int ColumnCount() const { return static_cast<int>(columns.size()); }
    int RecIdColumn() const { return ColumnCount() - 1; }
    int ColumnOf(JournalColumnKind kind) const;
    int ColumnOfField(const QString& field) const;
};

// Columns of the refuel page that its estimates work on.
namespace RefuelColumn {
inline constexpr int Date = 1, Odometer = 2, Amount = 3, Price = 4, Quantity = 5, GaugeBefore = 6,
                     GaugeAfter = 7, FuelUse = 8, Cost = 9, Mark = 10;
}

// Columns of the charging page that its estimates work on.
namespace ChargeColumn {
inline constexpr int Date = 1, Odometer = 2, KWh = 3, Amount = 4, Price = 5, SocBefore = 6,
                     SocAfter = 7, Mode = 8, EnergyUse = 9, Cost = 10, Mark = 11;
}

// Columns of the accessory page that make its total.
namespace AccessoryColumn {
inline constexpr int Price = 4, Count = 5, Total = 6;
}

// The odometer column of every page.
inline constexpr int kOdometerColumn = 2;

const JournalLayout& RefuelLayout();
const JournalLayout& RepairLayout();
const JournalLayout& MaintainLayout();
const JournalLayout& AccidentLayout();
const JournalLayout& DailyCostLayout();
const JournalLayout& AccessoryLayout();
const JournalLayout& CarLogLayout();
const JournalLayout& ChargeLayout();

// How the columns share a grid's width (ShareColumnWidths): numbers never
// narrower than their largest figure (￥ 9999999.99, 9999999 KM) or their
// header, texts first to give way and to widen; textWidth measures a text
// in the grid's font.
std::vector<ColumnNeed> JournalColumnNeeds(const JournalLayout& layout, bool odometerShown,
                                           const TextWidthFunction& textWidth);
// The widths of all columns for a grid gridWidth pixels wide.
std::vector<int> JournalColumnWidths(const JournalLayout& layout, int gridWidth, bool odometerShown,
                                     const TextWidthFunction& textWidth);

// The caption format with its "%.2f" places filled in order.
QString FormatJournalCaption(const QString& format, const std::vector<double>& values);
