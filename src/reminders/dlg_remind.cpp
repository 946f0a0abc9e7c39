#include "dlg_remind.h"

#include "kit/main_frame_interface.h"
#include "reminder_cells.h"
#include "text/cell_text.h"

#include <QMenu>

namespace {

constexpr Qt::Alignment kCellFormat = Qt::AlignLeft | Qt::AlignVCenter;
const QColor kHeaderColour(0, 0, 255);
const QString kTable = QStringLiteral("Reminder");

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

bool IsNumberColumn(int column) {
    const JournalColumnKind kind = ReminderColumns()[column].kind;
    return kind == JournalColumnKind::Odometer || kind == JournalColumnKind::Count;
}

} // namespace

CDlgRemind::CDlgRemind(IMainFrame& frame, QWidget* parent)
    : CGridDialog(frame, QStringLiteral("提醒事项"), parent) {
    SetCaptionText(ReminderCaption(0, 0));
    CGridCtrl& grid = Grid();
    grid.StandardSetup();
    grid.SetColumnCount(ReminderCol::Count);
    grid.SetColumnMaxLength(ReminderCol::Content, 255);
    grid.SetColumnMaxLength(ReminderCol::DueDate, 12);
    grid.SetColumnMaxLength(ReminderCol::Mark, 255);
    grid.SetEditCheck([this](int, int) { return MayEdit(); });
    connect(&grid, &CGridCtrl::BeginEdit, this, &CDlgRemind::OnBeginEdit);
    connect(&grid, &CGridCtrl::EndEdit, this, &CDlgRemind::OnEndEdit);
    connect(&grid, &CGridCtrl::EditCancelled, this, &CDlgRemind::OnEditCancelled);
    connect(&grid, &CGridCtrl::ContextMenuAsked, this, &CDlgRemind::ShowRecordMenu);
}

void CDlgRemind::OnPageActivate(bool shown) {
    if (!shown)
        return;
    RefreshPage();
    LayoutColumns();
}

void CDlgRemind::RefreshPage() {
    CCarDatabase& database = m_frame.Database();
    CGridCtrl& grid = Grid();
    grid.CancelEdit();
    const std::optional<QString> car = database.GetCurrentCarID();
    m_loadedCar = car.value_or(QString());
    const std::optional<std::vector<REMINDERREC>> listed = database.ListReminders(m_loadedCar);
    const std::vector<REMINDERREC> reminders = listed.value_or(std::vector<REMINDERREC>());
    m_loadComplete = car && listed;
    m_today = m_frame.Now().date();
    m_odometer = database.CarOdometer(m_loadedCar);

    grid.SetRedraw(false);
    grid.SetRowCount(1); // drop the old rows with their cell states
    grid.SetRowCount(static_cast<int>(reminders.size()) + 2);
    for (int c = 0; c < ReminderCol::Count; ++c) {
        grid.SetItemText(0, c, ReminderColumns()[c].header, kCellFormat);
        grid.SetItemFgColour(0, c, kHeaderColour);
    }
    for (int r = 1; r < grid.GetRowCount(); ++r)
        PrepareRow(r);
    m_doneDates.clear();
    for (const REMINDERREC& reminder : reminders)
        m_doneDates.insert(reminder.RecID, reminder.DoneDate);
    for (int k = 0; k < static_cast<int>(reminders.size()); ++k)
        ShowReminder(k + 1, reminders[k]);
    grid.SetRedraw(true);
    UpdateCaption();
}

void CDlgRemind::PrepareRow(int row) {
    CGridCtrl& grid = Grid();
    grid.SetItemText(row, 0,
                     row == NewRecordRow() ? QStringLiteral("%1 *").arg(row) : QString::number(row),
                     kCellFormat);
    grid.SetItemState(row, ReminderCol::Status, GVIS_READONLY);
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
    if (row < 1 || row >= NewRecordRow())
        return;
    // The done date is not shown; the stored one decides whether the
    // reminder is retired.
    REMINDERREC reminder = RowReminder(row);
    reminder.DoneDate = m_doneDates.value(reminder.RecID);
    const ReminderStatus status =
        EvaluateReminder(reminder, m_today, m_odometer, m_frame.Settings().Reminders);
    grid.SetItemText(row, ReminderCol::Status, ReminderStatusText(status));
    grid.SetItemFgColour(row, ReminderCol::Status, StatusColour(status));
}

void CDlgRemind::UpdateCaption() {
    int overdue = 0, soon = 0;
    for (int r = 1; r < NewRecordRow(); ++r) {
        const QString status = Grid().GetItemText(r, ReminderCol::Status);
        overdue += status == ReminderStatusText(ReminderStatus::Overdue) ? 1 : 0;
        soon += status == ReminderStatusText(ReminderStatus::DueSoon) ? 1 : 0;
    }
    SetCaptionText(ReminderCaption(overdue, soon));
}

void CDlgRemind::OnGridPlaced() {
    LayoutColumns();
}

void CDlgRemind::LayoutColumns() {
    CGridCtrl& grid = Grid();
    const std::vector<int> widths = ReminderColumnWidths(grid.width() - 2 * grid.frameWidth());
    for (int c = 0; c < static_cast<int>(widths.size()); ++c)
        grid.SetColumnWidth(c, widths[c]);
}

bool CDlgRemind::MayEdit() {
    if (!m_frame.Database().IsOpen())
        return true;
    if (!m_loadComplete) {
        Prompt(QStringLiteral("车辆的提醒事项没有读出（数据库可能正被其他程序使用），"
                              "请稍后按 F5 刷新后再编辑！"));
        return false;
    }
    if (m_loadedCar.isEmpty()) {
        Prompt(QStringLiteral("没有被选择的车辆！"));
        return false;
    }
    return true;
}

void CDlgRemind::OnBeginEdit(int row, int column) {
    CGridCtrl& grid = Grid();
    m_editStartText = grid.GetItemText(row, column);
    const JournalColumnKind kind = ReminderColumns()[column].kind;
    if (IsNumberColumn(column)) {
        grid.SetItemText(row, column, EditorCellText(kind, m_editStartText));
    } else if (kind == JournalColumnKind::HistoryText) {
        const QStringList entries =
            m_frame.Database().GetInputHistory(m_loadedCar, kHistoryReminderContent);
        grid.SetCellType(row, column, GridCellKind::Combo);
        grid.SetItemOptions(row, column, entries);
    }
}

void CDlgRemind::OnEditCancelled(int row, int column) {
    Grid().SetCellType(row, column, GridCellKind::Text);
    Grid().SetItemText(row, column, m_editStartText);
}

void CDlgRemind::OnEndEdit(int row, int column) {
    CGridCtrl& grid = Grid();
    grid.SetCellType(row, column, GridCellKind::Text);
    const ReminderCellEdit edit = NormaliseReminderCell(column, grid.GetItemText(row, column));
    if (!edit.refusal.isEmpty()) {
        grid.SetItemText(row, column, m_editStartText);
        Prompt(edit.refusal);
        return;
    }
    grid.SetItemText(row, column, edit.text);
    if (edit.text == m_editStartText)
        return;
    if (column == ReminderCol::Content)
        RememberContent(row);

    const bool newRecord = row == NewRecordRow();
    if (!(newRecord ? StoreNewReminder(row) : StoreField(row, column))) {
        // The row goes back to what the database holds.
        grid.SetItemText(row, column, m_editStartText);
        return;
    }
    if (newRecord) {
        grid.SetItemText(row, 0, QString::number(row), kCellFormat);
        AppendNewRecordRow();
    }
    UpdateStatus(row);
    UpdateCaption();
}

bool CDlgRemind::StoreNewReminder(int row) {
    CCarDatabase& database = m_frame.Database();
    REMINDERREC reminder = RowReminder(row);
    reminder.RecID = database.GetNewRecID(kTable);
    const InsertResult result = database.InsertReminder(reminder);
    if (result == InsertResult::Inserted) {
        Grid().SetItemText(row, ReminderCol::RecId, reminder.RecID);
        return true;
    }
    if (result == InsertResult::NotDone) // the store has said so when it already exists
        ReportStoreFailure();
    return false;
}

bool CDlgRemind::StoreField(int row, int column) {
    const CGridCtrl& grid = Grid();
    if (m_frame.Database().UpdateReminderField(
            m_loadedCar, grid.GetItemText(row, ReminderCol::RecId), ReminderColumns()[column].field,
            grid.GetItemText(row, column)))
        return true;
    ReportStoreFailure();
    return false;
}

void CDlgRemind::ReportStoreFailure() {
    Prompt(m_frame.Database().IsOpen() ? QStringLiteral("记录保存失败，数据库中的记录没有改变！")
                                       : QStringLiteral("数据库没有打开，记录没有保存！"));
}

void CDlgRemind::RememberContent(int row) {
    CCarDatabase& database = m_frame.Database();
    INPUTHISTORYREC entry;
    entry.CarID = m_loadedCar;
    entry.RecID = database.GetNewRecID(QStringLiteral("InputHistory"));
    entry.Content = Grid().GetItemText(row, ReminderCol::Content);
    entry.ClassName = InputHistoryClassName(kHistoryReminderContent);
    entry.ClassID = kHistoryReminderContent;
    database.InsertInputHistory(entry);
}

void CDlgRemind::AppendNewRecordRow() {
    const int row = Grid().InsertRow(QStringLiteral("%1 *").arg(Grid().GetRowCount()));
    PrepareRow(row);
}

int CDlgRemind::SelectedRecordRow(bool sayWhenNone) {
    CGridCtrl& grid = Grid();
    grid.CancelEdit();
    const CCellRange range = grid.GetSelectedCellRange();
    if (!range.IsValid() || range.minRow != range.maxRow)
        return -1;
    if (range.minRow >= NewRecordRow()) {
        if (sayWhenNone)
            m_frame.Prompt({QStringLiteral("请首先选择要删除的记录！"), kAppCaption,
                            PromptIcon::Error, PromptButtons::OkCancel});
        return -1;
    }
    return range.minRow;
}

void CDlgRemind::DeleteSelectedRecord() {
    const int row = SelectedRecordRow(true);
    if (row < 1)
        return;
    CGridCtrl& grid = Grid();
    const QString question = QStringLiteral("记录【%1-%2】将会被删除且不可恢复，确认要删除吗？")
                                 .arg(row)
                                 .arg(grid.GetItemText(row, ReminderCol::Content));
    if (m_frame.Prompt({question, kAppCaption, PromptIcon::Question, PromptButtons::OkCancel}) !=
        PromptAnswer::Ok)
        return;
    CCarDatabase& database = m_frame.Database();
    if (!database.DeleteRecord(kTable, m_loadedCar, grid.GetItemText(row, ReminderCol::RecId))) {
        Prompt(database.IsOpen() ? QStringLiteral("记录删除失败！")
                                 : QStringLiteral("数据库没有打开，记录没有删除！"));
        return;
    }
    grid.DeleteRow(row);
    UpdateCaption();
}

void CDlgRemind::MarkSelectedDone() {
    const int row = SelectedRecordRow(false);
    if (row < 1)
        return;
    CCarDatabase& database = m_frame.Database();
    m_today = m_frame.Now().date();
    m_odometer = database.CarOdometer(m_loadedCar);
    REMINDERREC reminder = RowReminder(row);
    reminder.DoneDate = m_doneDates.value(reminder.RecID);
    CompleteReminder(reminder, m_today, m_odometer);
    if (!database.SaveReminderSchedule(reminder)) {
        ReportStoreFailure();
        return;
    }
    m_doneDates.insert(reminder.RecID, reminder.DoneDate);
    ShowReminder(row, reminder);
    UpdateCaption();
}

void CDlgRemind::ShowRecordMenu(const QPoint& gridPoint, const QPoint& globalPoint) {
    const CCellID cell = Grid().HitTest(gridPoint);
    if (cell.row < 0 || cell.row >= NewRecordRow())
        return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("刷新"), this, &CDlgRemind::RefreshPage);
    menu.addSeparator();
    menu.addAction(QStringLiteral("标记完成"), this, &CDlgRemind::MarkSelectedDone);
    menu.addAction(QStringLiteral("删除记录"), this, &CDlgRemind::DeleteSelectedRecord);
    menu.exec(globalPoint);
}

bool CDlgRemind::OnDeleteKey() {
    DeleteSelectedRecord();
    return true;
}

bool CDlgRemind::OnRefreshKey() {
    RefreshPage();
    return true;
}

void CDlgRemind::Prompt(const QString& text) {
    m_frame.Prompt({text, kAppCaption, PromptIcon::Error, PromptButtons::Ok});
}
