#include "record_grid_page.h"

#include "database/journal_records.h"
#include "main_frame_interface.h"

#include <QMenu>

namespace {

const QColor kHeaderColour(0, 0, 255);

QString NewRecordLabel(int row) {
    return QStringLiteral("%1 *").arg(row);
}

} // namespace

CRecordGridPage::CRecordGridPage(IMainFrame& frame, const QString& title, const QString& table,
                                 int recIdColumn, const QString& unreadRefusal, QWidget* parent)
    : CGridDialog(frame, title, parent), m_table(table), m_recIdColumn(recIdColumn),
      m_unreadRefusal(unreadRefusal) {
    CGridCtrl& grid = Grid();
    grid.StandardSetup();
    grid.SetEditCheck([this](int, int) { return MayEdit(); });
    connect(&grid, &CGridCtrl::BeginEdit, this, &CRecordGridPage::OnBeginEdit);
    connect(&grid, &CGridCtrl::EndEdit, this, &CRecordGridPage::OnEndEdit);
    connect(&grid, &CGridCtrl::EditCancelled, this, &CRecordGridPage::OnEditCancelled);
    connect(&grid, &CGridCtrl::ContextMenuAsked, this, &CRecordGridPage::ShowRecordMenu);
}

void CRecordGridPage::OnPageActivate(bool shown) {
    if (!shown)
        return;
    LoadOnShow();
    LayoutColumns();
}

QString CRecordGridPage::RecordLabel(int row) {
    return QString::number(row);
}

void CRecordGridPage::ResetRows(int records) {
    CGridCtrl& grid = Grid();
    grid.SetRowCount(1); // drop the old rows with their cell kinds and states
    grid.SetRowCount(records + 2);
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
        grid.SetItemText(0, c, ColumnHeader(c), kCellFormat);
        grid.SetItemFgColour(0, c, kHeaderColour);
    }
}

void CRecordGridPage::LabelRow(int row) {
    Grid().SetItemText(row, 0, row == NewRecordRow() ? NewRecordLabel(row) : RecordLabel(row),
                       kCellFormat);
}

void CRecordGridPage::OnGridPlaced() {
    LayoutColumns();
}

bool CRecordGridPage::MayEdit() {
    // A closed database has no car; the attempt to store reports that more
    // precisely.
    if (!m_frame.Database().IsOpen())
        return true;
    // Records shown without their car's complete load would be stored
    // beside, or over, records the page never saw.
    if (!m_loadComplete) {
        Prompt(m_unreadRefusal);
        return false;
    }
    // Without a car a record would be stored under an empty car identifier,
    // belonging to no car.
    if (m_loadedCar.isEmpty()) {
        Prompt(QStringLiteral("没有被选择的车辆！"));
        return false;
    }
    return true;
}

void CRecordGridPage::OnBeginEdit(int row, int column) {
    CGridCtrl& grid = Grid();
    m_editStartText = grid.GetItemText(row, column);
    const std::optional<int> historyClass = InputHistoryClass(column);
    if (!historyClass) {
        BeginCellEdit(row, column);
        return;
    }
    grid.SetCellType(row, column, GridCellKind::Combo);
    grid.SetItemOptions(row, column,
                        m_frame.Database().GetInputHistory(m_loadedCar, *historyClass));
}

void CRecordGridPage::OnEditCancelled(int row, int column) {
    if (InputHistoryClass(column))
        Grid().SetCellType(row, column, GridCellKind::Text);
    RestoreEditStart(row, column);
}

void CRecordGridPage::OnEndEdit(int row, int column) {
    CGridCtrl& grid = Grid();
    const std::optional<int> historyClass = InputHistoryClass(column);
    if (historyClass)
        grid.SetCellType(row, column, GridCellKind::Text);
    if (const QString refusal = NormaliseCell(row, column); !refusal.isEmpty()) {
        RestoreEditStart(row, column);
        Prompt(refusal);
        return;
    }
    if (grid.GetItemText(row, column) == m_editStartText)
        return;

    if (historyClass)
        RememberInput(row, column, *historyClass);
    const bool newRecord = row == NewRecordRow();
    const bool stored = newRecord ? StoreNewRecord(row) : StoreField(row, column);
    if (!stored) {
        // The row goes back to what the database holds.
        RestoreEditStart(row, column);
        return;
    }
    if (newRecord) {
        grid.SetItemText(row, 0, RecordLabel(row), kCellFormat);
        AppendNewRecordRow();
    }
    RecordStored(row, column, newRecord);
}

bool CRecordGridPage::StoreNewRecord(int row) {
    const QString recId = m_frame.Database().GetNewRecID(m_table);
    const InsertResult result = InsertRecord(row, recId);
    if (result == InsertResult::Inserted) {
        Grid().SetItemText(row, m_recIdColumn, recId);
        return true;
    }
    if (result == InsertResult::NotDone) // the store has said so when it already exists
        ReportStoreFailure();
    return false;
}

bool CRecordGridPage::StoreField(int row, int column) {
    const CGridCtrl& grid = Grid();
    if (UpdateField(grid.GetItemText(row, m_recIdColumn), column, grid.GetItemText(row, column)))
        return true;
    ReportStoreFailure();
    return false;
}

void CRecordGridPage::ReportStoreFailure() {
    Prompt(m_frame.Database().IsOpen() ? QStringLiteral("记录保存失败，数据库中的记录没有改变！")
                                       : QStringLiteral("数据库没有打开，记录没有保存！"));
}

void CRecordGridPage::RememberInput(int row, int column, int historyClass) {
    CCarDatabase& database = m_frame.Database();
    INPUTHISTORYREC entry;
    entry.CarID = m_loadedCar;
    entry.RecID = database.GetNewRecID(QStringLiteral("InputHistory"));
    entry.Content = Grid().GetItemText(row, column);
    entry.ClassName = InputHistoryClassName(historyClass);
    entry.ClassID = historyClass;
    database.InsertInputHistory(entry);
}

void CRecordGridPage::AppendNewRecordRow() {
    const int row = Grid().InsertRow(NewRecordLabel(Grid().GetRowCount()));
    PrepareNewRecordRow(row);
}

int CRecordGridPage::SelectedRecordRow(bool sayWhenNone) {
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

void CRecordGridPage::DeleteSelectedRecord() {
    const int row = SelectedRecordRow(true);
    if (row < 1)
        return;
    CGridCtrl& grid = Grid();
    // The record is named by its first column: a journal entry's date, a
    // reminder's content.
    const QString question = QStringLiteral("记录【%1-%2】将会被删除且不可恢复，确认要删除吗？")
                                 .arg(row)
                                 .arg(grid.GetItemText(row, 1));
    if (m_frame.Prompt({question, kAppCaption, PromptIcon::Question, PromptButtons::OkCancel}) !=
        PromptAnswer::Ok)
        return;
    CCarDatabase& database = m_frame.Database();
    if (!database.DeleteRecord(m_table, m_loadedCar, grid.GetItemText(row, m_recIdColumn))) {
        Prompt(database.IsOpen() ? QStringLiteral("记录删除失败！")
                                 : QStringLiteral("数据库没有打开，记录没有删除！"));
        return;
    }
    grid.DeleteRow(row);
    RecordDeleted(row);
}

void CRecordGridPage::ShowRecordMenu(const QPoint& gridPoint, const QPoint& globalPoint) {
    const CCellID cell = Grid().HitTest(gridPoint);
    if (cell.row < 0 || cell.row >= NewRecordRow())
        return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("刷新"), this, &CRecordGridPage::RefreshPage);
    menu.addSeparator();
    AddRecordActions(menu);
    menu.exec(globalPoint);
}

void CRecordGridPage::AddRecordActions(QMenu& menu) {
    AddDeleteAction(menu);
}

void CRecordGridPage::AddDeleteAction(QMenu& menu) {
    menu.addAction(QStringLiteral("删除记录"), this, &CRecordGridPage::DeleteSelectedRecord);
}

bool CRecordGridPage::OnDeleteKey() {
    DeleteSelectedRecord();
    return true;
}

bool CRecordGridPage::OnRefreshKey() {
    RefreshPage();
    return true;
}

void CRecordGridPage::Prompt(const QString& text) {
    m_frame.Prompt({text, kAppCaption, PromptIcon::Error, PromptButtons::Ok});
}
