#pragma once
// The columns of the reminders page and how their cells read: a reminder
// may leave its date, its readings and its repeats empty, so an empty or
// zero number shows as an empty cell, and a due date is typed as text that
// must name a real day.

#include "kit/column_sharing.h"
#include "reminder_schedule.h"
#include "text/cell_text.h"

#include <QString>
#include <vector>

struct ReminderColumn {
    QString header;
    JournalColumnKind kind; // Date, Odometer, Count, Text, HistoryText, Computed, Label, RecId
    QString field;          // the Reminder column; empty when none
    int width;              // pixels, when there is room
};

// The status stands beside the content, so it shows even in a narrow window.
namespace ReminderCol {
inline constexpr int Content = 1, Status = 2, DueDate = 3, DueMiles = 4, RepeatMonths = 5,
                     RepeatMiles = 6, WarnDays = 7, WarnMiles = 8, Mark = 9, RecId = 10, Count = 11;
}

const std::vector<ReminderColumn>& ReminderColumns();

// The widths of all columns for a grid gridWidth pixels wide, shared as
// ShareColumnWidths does; textWidth measures a text in the grid's font.
std::vector<int> ReminderColumnWidths(int gridWidth, const TextWidthFunction& textWidth);

// The text a cell shows for a stored value of its column.
QString ReminderCellText(const REMINDERREC& reminder, int column);

// The cell text after an edit, or the reason it cannot be stored.
struct ReminderCellEdit {
    QString text;
    QString refusal; // empty when the text can be stored
};
ReminderCellEdit NormaliseReminderCell(int column, const QString& typed);

// The reminder a row of cells describes (numbers read out of the texts).
REMINDERREC ReminderFromCells(const std::vector<QString>& cells);

// "提醒事项 【▲已过期 %d 项 ▲即将到期 %d 项】"
QString ReminderCaption(int overdue, int dueSoon);
