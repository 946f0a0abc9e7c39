/*
 * Shows the current car's service reminders in an editable grid page. A computed, read-only status
 * column is coloured by urgency, and a caption counts the overdue and nearly due rows. RefreshPage
 * loads the reminders, today's date and the car's odometer, fills the rows, and keeps each
 * record's done date in m_doneDates, since the grid does not show it. Every status is computed
 * from a row's cells plus that kept done date; stores and marking done recompute the row's status
 * and the caption. The other methods map grid columns to reminder fields for editing, inserting
 * and updating.
 */
#include "dlg_remind.h"

#include "kit/main_frame_interface.h"
#include "reminder_cells.h"
#include "text/cell_text.h"

#include <QFontMetrics>
#include <QMenu>

namespace {

const QString kTable = QStringLiteral("Reminder");

// Red for overdue, orange for nearly due, green for not due; Done falls through to grey.
QColor StatusColour(ReminderStatus status) {
    switch (status) {
    case ReminderStatus::Overdue:
        return {210, 0, 0};
    case ReminderStatus::DueSoon:
        return {214, 120, 0};
    case ReminderStatus::NotDue:
        return {0, 128, 0};
    case ReminderStatus::Done:
        break;
    }
    return {128, 128, 128};
}

// Odometer and count columns are the ones whose text is switched to editor form when an edit
// begins.
bool IsNumberColumn(int column) {
    const JournalColumnKind kind = ReminderColumns()[column].kind;
    return kind == JournalColumnKind::Odometer || kind == JournalColumnKind::Count;
}

} // namespace

CDlgRemind::CDlgRemind(IMainFrame& frame, QWidget* parent)
    : CRecordGridPage(frame, QStringLiteral("提醒事项"), kTable, ReminderCol::RecId,
                      QStringLiteral("车辆的提醒事项没有读出（数据库可能正被其他程序使用），"
                                     "请稍后按 F5 刷新后再编辑！"),
                      parent) {
    // The caption starts at zero overdue and zero nearly due until RefreshPage counts them.
    SetCaptionText(ReminderCaption(0, 0));
    CGridCtrl& grid = Grid();
    grid.SetColumnCount(ReminderCol::Count);
    grid.SetColumnMaxLength(ReminderCol::Content, 255);
    grid.SetColumnMaxLength(ReminderCol::DueDate, 12);
    grid.SetColumnMaxLength(ReminderCol::Mark, 255);
}

void CDlgRemind::RefreshPage() {
    CCarDatabase& database = m_frame.Database();
    CGridCtrl& grid = Grid();
    grid.CancelEdit();
    const std::optional<QString> car = database.GetCurrentCarID();
    m_loadedCar = car.value_or(QString());
    const std::optional<std::vector<REMINDERREC>> listed = database.ListReminders(m_loadedCar);
    const std::vector<REMINDERREC> reminders = listed.value_or(std::vector<REMINDERREC>());
    // True only when both the current car and its reminder list were read; a failed list shows an
    // empty grid.
    m_loadComplete = car && listed;
    m_today = m_frame.Now().date();
    m_odometer = database.CarOdometer(m_loadedCar);

    grid.SetRedraw(false);
    ResetRows(static_cast<int>(reminders.size()));
    // Row 0 holds no record, so record rows start at 1.
    for (int r = 1; r < grid.GetRowCount(); ++r)
        PrepareRow(r);
    // Cleared and refilled so that done dates from an earlier car or load do not linger.
    m_doneDates.clear();
    for (const REMINDERREC& reminder : reminders)
        m_doneDates.insert(reminder.RecID, reminder.DoneDate);
    for (int k = 0; k < static_cast<int>(reminders.size()); ++k)
        ShowReminder(k + 1, reminders[k]);
    grid.SetRedraw(true);
    UpdateCaption();
}

void CDlgRemind::PrepareRow(int row) {
    LabelRow(row);
    Grid().SetItemState(row, ReminderCol::Status, GVIS_READONLY);
}

void CDlgRemind::PrepareNewRecordRow(int row) {
    PrepareRow(row);
}

QString CDlgRemind::ColumnHeader(int column) const {
    return ReminderColumns()[column].header;
}

void CDlgRemind::ShowReminder(int row, const REMINDERREC& reminder) {
    for (int c = 1; c < ReminderCol::Count; ++c)
        if (c != ReminderCol::Status)
            Grid().SetItemText(row, c, ReminderCellText(reminder, c));
    UpdateStatus(row);
}

REMINDERREC CDlgRemind::RowReminder(int row) const {
    std::vector<QString> cells;
    for (int c = 0; c < ReminderCol::Count; ++c)
        cells.push_back(Grid().GetItemText(row, c));
    REMINDERREC reminder = ReminderFromCells(cells);
    reminder.CarID = m_loadedCar;
    return reminder;
}

void CDlgRemind::UpdateStatus(int row) {
    CGridCtrl& grid = Grid();
    // Rows outside the stored records have no reminder to evaluate, so they get no status.
    if (row < 1 || row >= NewRecordRow())
        return;
    // The done date is not shown; the stored one decides whether the
    // reminder is retired.
    REMINDERREC reminder = RowReminder(row);
    // A record with no entry in m_doneDates gets a default-constructed done date from value().
    reminder.DoneDate = m_doneDates.value(reminder.RecID);
    const ReminderStatus status =
        EvaluateReminder(reminder, m_today, m_odometer, m_frame.Settings().Reminders);
    grid.SetItemText(row, ReminderCol::Status, ReminderStatusText(status));
    grid.SetItemFgColour(row, ReminderCol::Status, StatusColour(status));
}

void CDlgRemind::UpdateCaption() {
    int overdue = 0, soon = 0;
    // Counts by comparing each status cell with ReminderStatusText, so it relies on UpdateStatus
    // having written exactly those texts.
    for (int r = 1; r < NewRecordRow(); ++r) {
        const QString status = Grid().GetItemText(r, ReminderCol::Status);
        overdue += status == ReminderStatusText(ReminderStatus::Overdue) ? 1 : 0;
        soon += status == ReminderStatusText(ReminderStatus::DueSoon) ? 1 : 0;
    }
    SetCaptionText(ReminderCaption(overdue, soon));
}

void CDlgRemind::LayoutColumns() {
    CGridCtrl& grid = Grid();
    const QFontMetrics metrics(grid.font());
    const std::vector<int> widths =
        ReminderColumnWidths(grid.ColumnArea(), [&metrics](const QString& text) {
            return metrics.horizontalAdvance(text);
        });
    for (int c = 0; c < static_cast<int>(widths.size()); ++c)
        grid.SetColumnWidth(c, widths[c]);
}

std::optional<int> CDlgRemind::InputHistoryClass(int column) const {
    if (ReminderColumns()[column].kind == JournalColumnKind::HistoryText)
        return kHistoryReminderContent;
    return std::nullopt;
}

void CDlgRemind::BeginCellEdit(int row, int column) {
    // The cell is rewritten from the edit's start text into editor form before the user types.
    if (IsNumberColumn(column))
        Grid().SetItemText(row, column,
                           EditorCellText(ReminderColumns()[column].kind, EditStartText()));
}

QString CDlgRemind::NormaliseCell(int row, int column) {
    CGridCtrl& grid = Grid();
    const ReminderCellEdit edit = NormaliseReminderCell(column, grid.GetItemText(row, column));
    // An empty refusal means the value was accepted and the cell now shows its normalised form;
    // otherwise the typed text stays and the refusal goes back to the caller.
    if (edit.refusal.isEmpty())
        grid.SetItemText(row, column, edit.text);
    return edit.refusal;
}

void CDlgRemind::RestoreEditStart(int row, int column) {
    Grid().SetItemText(row, column, EditStartText());
}

InsertResult CDlgRemind::InsertRecord(int row, const QString& recId) {
    REMINDERREC reminder = RowReminder(row);
    reminder.RecID = recId;
    return m_frame.Database().InsertReminder(reminder);
}

bool CDlgRemind::UpdateField(const QString& recId, int column, const QString& text) {
    return m_frame.Database().UpdateReminderField(m_loadedCar, recId,
                                                  ReminderColumns()[column].field, text);
}

void CDlgRemind::RecordStored(int row, int, bool) {
    // After a store the row's status and the counts may have changed, so both are recomputed.
    UpdateStatus(row);
    UpdateCaption();
}

void CDlgRemind::RecordDeleted(int) {
    UpdateCaption();
}

void CDlgRemind::MarkSelectedDone() {
    const int row = SelectedRecordRow(false);
    if (row < 1)
        return;
    CCarDatabase& database = m_frame.Database();
    CHeldFailures failures(database.Connection());
    // Today and the odometer are read again, so a page left open across a day or an odometer
    // change completes the reminder with current values.
    m_today = m_frame.Now().date();
    m_odometer = database.CarOdometer(m_loadedCar);
    REMINDERREC reminder = RowReminder(row);
    reminder.DoneDate = m_doneDates.value(reminder.RecID);
    CompleteReminder(reminder, m_today, m_odometer);
    // m_doneDates and the row change only after the schedule is saved, so a failed save leaves the
    // page as it was stored.
    if (!database.SaveReminderSchedule(reminder)) {
        ReportStoreFailure(failures, QStringLiteral("提醒事项没有标记为完成"));
        return;
    }
    m_doneDates.insert(reminder.RecID, reminder.DoneDate);
    ShowReminder(row, reminder);
    UpdateCaption();
}

void CDlgRemind::AddRecordActions(QMenu& menu) {
    AddRowAction(menu, QStringLiteral("标记完成"), [this] { MarkSelectedDone(); });
    AddDeleteAction(menu);
}
