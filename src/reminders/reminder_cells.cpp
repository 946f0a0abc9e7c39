/*
 * Maps the reminders page's columns onto REMINDERREC fields and converts between stored values and
 * cell texts. ReminderColumns is the one table of headers, kinds, store fields and widths, indexed
 * by the ReminderCol numbers. TextMember and NumberMember turn a column into a pointer to its text
 * or number member, so showing a cell, normalising an edit and reading a row back all use the same
 * mapping. NormaliseReminderCell checks a typed value and rebuilds a number's text through
 * ReminderCellText, so an edited cell reads like a loaded one; ReminderFromCells goes from a row's
 * texts back to a record.
 */
#include "reminder_cells.h"

#include "text/cell_text.h"
#include "text/text_helpers.h"

#include <algorithm>

namespace {

// Odometer and Count kinds are the numeric columns. column must be an index into ReminderColumns
// (0 to 10), since it is looked up without a check.
bool IsNumberColumn(int column) {
    const JournalColumnKind kind = ReminderColumns()[column].kind;
    return kind == JournalColumnKind::Odometer || kind == JournalColumnKind::Count;
}

// Gives nullptr for the label, content, status, date, mark and record-number columns; callers use
// that to tell number columns from the others.
double REMINDERREC::*NumberMember(int column) {
    switch (column) {
    case ReminderCol::DueMiles:
        return &REMINDERREC::DueMiles;
    case ReminderCol::RepeatMonths:
        return &REMINDERREC::RepeatMonths;
    case ReminderCol::RepeatMiles:
        return &REMINDERREC::RepeatMiles;
    case ReminderCol::WarnDays:
        return &REMINDERREC::WarnDays;
    case ReminderCol::WarnMiles:
        return &REMINDERREC::WarnMiles;
    default:
        return nullptr;
    }
}

// Neither this nor NumberMember maps the label column (0) or the status column (2), so those cells
// are never read into or written from a record.
QString REMINDERREC::*TextMember(int column) {
    switch (column) {
    case ReminderCol::Content:
        return &REMINDERREC::Content;
    case ReminderCol::DueDate:
        return &REMINDERREC::DueDate;
    case ReminderCol::Mark:
        return &REMINDERREC::Mark;
    case ReminderCol::RecId:
        return &REMINDERREC::RecID;
    default:
        return nullptr;
    }
}

} // namespace

// Entries stand in ReminderCol order, 11 in all to match ReminderCol::Count: entry 1 is Content
// and entry 10 RecId. field names the store column, and width is the preferred pixel width. The
// static vector is built once, on the first call.
const std::vector<ReminderColumn>& ReminderColumns() {
    using K = JournalColumnKind;
    static const std::vector<ReminderColumn> columns{
        {QString(), K::Label, QString(), 40},
        {QStringLiteral("内容"), K::HistoryText, QStringLiteral("Content"), 120},
        {QStringLiteral("状态"), K::Computed, QString(), 65},
        {QStringLiteral("到期日期"), K::Date, QStringLiteral("DueDate"), 80},
        {QStringLiteral("到期里程"), K::Odometer, QStringLiteral("DueMiles"), 80},
        {QStringLiteral("每隔月数"), K::Count, QStringLiteral("RepeatMonths"), 60},
        {QStringLiteral("每隔里程"), K::Odometer, QStringLiteral("RepeatMiles"), 75},
        {QStringLiteral("提前天数"), K::Count, QStringLiteral("WarnDays"), 60},
        {QStringLiteral("提前里程"), K::Odometer, QStringLiteral("WarnMiles"), 70},
        {QStringLiteral("备注"), K::Text, QStringLiteral("Mark"), 150},
        {QString(), K::RecId, QString(), 0},
    };
    return columns;
}

// Each column's kind picks its role: the label and record-number columns keep a fixed width, plain
// and history texts share the spare room as text, and every other kind counts as a number.
std::vector<int> ReminderColumnWidths(int gridWidth, const TextWidthFunction& textWidth) {
    std::vector<ColumnNeed> needs;
    for (const ReminderColumn& column : ReminderColumns()) {
        using K = JournalColumnKind;
        const ColumnRole role =
            column.kind == K::Label || column.kind == K::RecId        ? ColumnRole::Fixed
            : column.kind == K::Text || column.kind == K::HistoryText ? ColumnRole::Text
                                                                      : ColumnRole::Number;
        // The status column's widest text.
        const QString widest = column.kind == K::Computed
                                   ? ReminderStatusText(ReminderStatus::DueSoon)
                                   : WidestCellText(column.kind);
        // Each need carries the column's preferred width, its widest sample text and its header,
        // measured with textWidth.
        needs.push_back(MeasuredColumnNeed(role, column.width, widest, column.header, textWidth));
    }
    return ShareColumnWidths(needs, gridWidth);
}

// Text columns show their stored text trimmed on the right. A number column shows an empty cell
// for 0 or a negative value, so an unset reading or repeat stays blank. The status and label
// columns give an empty text.
QString ReminderCellText(const REMINDERREC& reminder, int column) {
    if (QString REMINDERREC::*text = TextMember(column))
        return TrimRight(reminder.*text);
    if (double REMINDERREC::*number = NumberMember(column)) {
        const double value = reminder.*number;
        return value > 0 ? LoadedCellText(ReminderColumns()[column].kind, value) : QString();
    }
    return {};
}

ReminderCellEdit NormaliseReminderCell(int column, const QString& typed) {
    // A refused date keeps the typed text and carries the refusal. An accepted one is rewritten in
    // the store's date form, and a parse that gives an invalid QDate yields an empty text.
    if (column == ReminderCol::DueDate) {
        const TypedDate date = ParseTypedDate(typed);
        if (date.Refused)
            return {typed, TypedDateRefusal()};
        return {ReminderDateText(date.Date), {}};
    }
    // Content and mark pass through unchanged, with no refusal.
    if (!IsNumberColumn(column))
        return {typed, {}};
    // A blank number clears the cell: empty text and no refusal.
    if (typed.trimmed().isEmpty())
        return {};
    const TypedNumber number = ParseTypedNumber(typed);
    if (number.Refused())
        return {typed, QStringLiteral("数值太大，请输入绝对值小于 %1 的数值，记录没有改变！")
                           .arg(FormatNumber(kTypedNumberLimit, 0))};
    // Negative numbers are refused; the typed text is kept so the user can correct it.
    if (number.value < 0)
        return {typed, QStringLiteral("请输入不小于 0 的数值，记录没有改变！")};
    // The value goes through a scratch record and ReminderCellText, so a typed 0 becomes an empty
    // cell just as a stored 0 does.
    REMINDERREC reminder;
    reminder.*NumberMember(column) = number.value;
    return {ReminderCellText(reminder, column), {}};
}

// Starts at column 1, past the row label, and stops at whichever ends first, the row or the column
// count, so a short row leaves the later fields at their defaults. The status column matches
// neither member and is skipped.
REMINDERREC ReminderFromCells(const std::vector<QString>& cells) {
    REMINDERREC reminder;
    for (int column = 1; column < static_cast<int>(cells.size()) && column < ReminderCol::Count;
         ++column) {
        if (QString REMINDERREC::*text = TextMember(column))
            reminder.*text = cells[column];
        else if (double REMINDERREC::*number = NumberMember(column))
            reminder.*number = ExtractNumber(cells[column]);
    }
    return reminder;
}

// For example, (2, 1) gives "提醒事项 【▲已过期 2 项 ▲即将到期 1 项】".
QString ReminderCaption(int overdue, int dueSoon) {
    return QStringLiteral("提醒事项 【▲已过期 %1 项 ▲即将到期 %2 项】").arg(overdue).arg(dueSoon);
}
