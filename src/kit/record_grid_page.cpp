/*
 * Runs the record pages' shared edit cycle on the grid. The grid's edit signals reach OnBeginEdit,
 * OnEndEdit and OnEditCancelled, and a changed cell goes to StoreEdit, which inserts a record from
 * the new-record row or updates one field through the page's overrides. Each store and load
 * gathers the connection's failures in a CHeldFailures, so one message can name the first
 * failure's reason. Loads set m_loadedCar and m_loadComplete, which MayEdit checks before any edit
 * begins. m_newRowUnsaved keeps an unstored new row ready to be stored again.
 */
#include "record_grid_page.h"

#include "database/journal_records.h"
#include "main_frame_interface.h"

#include <QMenu>

namespace {

const QColor kHeaderColour(0, 0, 255);

// Example: in a grid with a header and four records, row 5 is labelled "5 *".
QString NewRecordLabel(int row) {
    return QStringLiteral("%1 *").arg(row);
}

// Marks the menu entries that act on the row under the pointer.
constexpr char kActsOnRow[] = "actsOnRow";

// The caption's note on a page whose records could not be read.
const QString kUnreadNote = QStringLiteral("（记录没有读出，请按 F5 刷新）");

} // namespace

CRecordGridPage::CRecordGridPage(IMainFrame& frame, const QString& title, const QString& table,
                                 int recIdColumn, const QString& unreadRefusal, QWidget* parent)
    : CGridDialog(frame, title, parent), m_table(table), m_recIdColumn(recIdColumn),
      m_unreadRefusal(unreadRefusal) {
    CGridCtrl& grid = Grid();
    grid.StandardSetup();
    // Every edit attempt asks MayEdit first. Row and column are ignored because the rule covers
    // the whole page.
    grid.SetEditCheck([this](int, int) { return MayEdit(); });
    connect(&grid, &CGridCtrl::BeginEdit, this, &CRecordGridPage::OnBeginEdit);
    connect(&grid, &CGridCtrl::EndEdit, this, &CRecordGridPage::OnEndEdit);
    connect(&grid, &CGridCtrl::EditCancelled, this, &CRecordGridPage::OnEditCancelled);
    connect(&grid, &CGridCtrl::ContextMenuAsked, this, &CRecordGridPage::ShowRecordMenu);
    // Return on the new-record row that could not be stored stores it again.
    connect(&grid, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        const int row = Grid().Model().GridRow(index);
        // No history class is passed, so a retry does not remember the input a second time.
        if (m_newRowUnsaved && row == NewRecordRow())
            StoreEdit(row, Grid().Model().GridColumn(index), std::nullopt);
    });
}

void CRecordGridPage::OnPageActivate(bool shown) {
    if (!shown)
        return;
    LoadTellingFailure([this] { LoadOnShow(); });
    LayoutColumns();
}

void CRecordGridPage::RefreshForUser() {
    LoadTellingFailure([this] { RefreshPage(); });
}

void CRecordGridPage::LoadTellingFailure(const std::function<void()>& load) {
    CCarDatabase& database = m_frame.Database();
    // Gathers what fails on the connection during the load. Afterwards the first failure's code
    // supplies the reason text.
    CHeldFailures failures(database.Connection());
    load();
    // Nothing is said when the load completed, or when it stopped short without a recorded
    // failure.
    if (m_loadComplete || !failures.First())
        return;
    // Lets MayEdit show the unread refusal once more after this new failed load.
    m_refusalShown = false;
    SetCaptionText(CaptionText() + kUnreadNote);
    Prompt(QStringLiteral("车辆的记录没有读出：%1。页面是空的，请稍后按 F5 刷新！")
               .arg(StoreFailureReason(failures.First()->code)));
    failures.ShowWarning();
}

QString CRecordGridPage::RecordLabel(int row) {
    return QString::number(row);
}

void CRecordGridPage::ResetRows(int records) {
    CGridCtrl& grid = Grid();
    m_newRowUnsaved = false;
    grid.SetRowCount(1); // drop the old rows with their cell kinds and states
    // Example: 3 records give row 0 (header), rows 1–3 (records) and row 4 (new-record row), 5
    // rows in all.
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
        // Said once; the caption keeps saying it.
        if (!m_refusalShown)
            Prompt(m_unreadRefusal);
        // Set on every refused attempt, so later attempts stay silent until a failed load clears
        // it.
        m_refusalShown = true;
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
    // OnEndEdit compares against this to skip unchanged cells. Pages read it through EditStartText
    // to put a cell back.
    m_editStartText = grid.GetItemText(row, column);
    const std::optional<int> historyClass = InputHistoryClass(column);
    if (!historyClass) {
        BeginCellEdit(row, column);
        return;
    }
    // A history column edits through a combo list. The cell returns to text when the edit ends or
    // is cancelled.
    grid.SetCellType(row, column, GridCellKind::Combo);
    const QStringList standing = StandingInputs(*historyClass);
    // Standing inputs come first, then remembered ones not among them. Example: standing [A,B] and
    // history [B,C] give [A,B,C].
    QStringList options = standing;
    for (const QString& remembered : m_frame.Database().GetInputHistory(m_loadedCar, *historyClass))
        if (!standing.contains(remembered))
            options << remembered;
    grid.SetItemOptions(row, column, options);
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
    // A refused value is put back before the message, so the cell does not keep text that cannot
    // be stored.
    if (const QString refusal = NormaliseCell(row, column); !refusal.isEmpty()) {
        RestoreEditStart(row, column);
        Prompt(refusal);
        return;
    }
    // A new-record row that could not be stored keeps what was typed, so
    // Enter on it tries again even when nothing changed.
    if (grid.GetItemText(row, column) == m_editStartText &&
        !(row == NewRecordRow() && m_newRowUnsaved))
        return;
    StoreEdit(row, column, historyClass);
}

void CRecordGridPage::StoreEdit(int row, int column, std::optional<int> historyClass) {
    CGridCtrl& grid = Grid();
    const bool newRecord = row == NewRecordRow();
    CHeldFailures failures(m_frame.Database().Connection());
    // Input history is written before the record. If only that write fails, it is reported after
    // the record is stored.
    const bool remembered = !historyClass || RememberInput(row, column, *historyClass);
    // Only the new-record row inserts; any other row updates just the changed field.
    const InsertResult inserted = newRecord ? StoreNewRecord(row) : InsertResult::NotDone;
    const bool stored = newRecord ? inserted == InsertResult::Inserted : StoreField(row, column);
    if (!stored) {
        if (newRecord) {
            // Keeps the typed row and marks it, so Enter or an unchanged edit end stores it again.
            m_newRowUnsaved = true;
            // A record of that identifier exists: the store has said so.
            if (inserted != InsertResult::AlreadyExists)
                ReportStoreFailure(failures, QStringLiteral("新记录没有保存"),
                                   QStringLiteral("输入的内容仍在新记录行中，稍后在该行按回车"
                                                  "可再次保存。"));
        } else {
            // The record's row goes back to what the database holds.
            RestoreEditStart(row, column);
            ReportStoreFailure(failures, QStringLiteral("修改没有保存"));
        }
        return;
    }
    // The stored row gets a plain label, and a fresh new-record row is appended under it.
    if (newRecord) {
        m_newRowUnsaved = false;
        grid.SetItemText(row, 0, RecordLabel(row), kCellFormat);
        AppendNewRecordRow();
    }
    RecordStored(row, column, newRecord);
    // The record is stored; what followed it may not be.
    if (!remembered)
        ReportStoreFailure(failures, QStringLiteral("输入记录没有保存"),
                           QStringLiteral("记录本身已经保存。"));
    else if (failures.First())
        ReportStoreFailure(failures, QStringLiteral("记录已经保存，但页面没有更新"),
                           QStringLiteral("请稍后按 F5 刷新。"));
}

InsertResult CRecordGridPage::StoreNewRecord(int row) {
    const QString recId = m_frame.Database().GetNewRecID(m_table);
    // No identifier could be read: nothing is stored under a guessed one.
    if (recId.isEmpty())
        return InsertResult::NotDone;
    const InsertResult result = InsertRecord(row, recId);
    if (result == InsertResult::Inserted)
        Grid().SetItemText(row, m_recIdColumn, recId);
    return result;
}

bool CRecordGridPage::StoreField(int row, int column) {
    const CGridCtrl& grid = Grid();
    // The record is found by the identifier in its hidden column, and the cell's current text is
    // the new value.
    return UpdateField(grid.GetItemText(row, m_recIdColumn), column, grid.GetItemText(row, column));
}

void CRecordGridPage::ReportStoreFailure(CHeldFailures& failures, const QString& whatNotSaved,
                                         const QString& after) {
    // Checked first: with the database closed, this message replaces any failure reason.
    if (!m_frame.Database().IsOpen()) {
        Prompt(QStringLiteral("数据库没有打开，记录没有保存！"));
        return;
    }
    // A failed write with no held failure gets a generic message and no engine warning.
    if (!failures.First()) {
        Prompt(QStringLiteral("记录保存失败，数据库中的记录没有改变！"));
        return;
    }
    Prompt(QStringLiteral("%1：%2。%3")
               .arg(whatNotSaved, StoreFailureReason(failures.First()->code), after));
    failures.ShowWarning();
}

bool CRecordGridPage::RememberInput(int row, int column, int historyClass) {
    CCarDatabase& database = m_frame.Database();
    INPUTHISTORYREC entry;
    entry.CarID = m_loadedCar;
    // The history entry takes its own new identifier from the InputHistory table.
    entry.RecID = database.GetNewRecID(QStringLiteral("InputHistory"));
    entry.Content = Grid().GetItemText(row, column);
    entry.ClassName = InputHistoryClassName(historyClass);
    entry.ClassID = historyClass;
    // AlreadyExists counts as remembered, so retyping a known input is no failure.
    return database.InsertInputHistory(entry) != InsertResult::NotDone;
}

void CRecordGridPage::AppendNewRecordRow() {
    // Labelled with the row count before insertion; e.g. 5 rows give "5 *".
    const int row = Grid().InsertRow(NewRecordLabel(Grid().GetRowCount()));
    PrepareNewRecordRow(row);
}

int CRecordGridPage::SelectedRecordRow(bool sayWhenNone) {
    CGridCtrl& grid = Grid();
    // Any open edit is cancelled before the selection is read.
    grid.CancelEdit();
    const CCellRange range = grid.GetSelectedCellRange();
    // Only a single-row selection counts; e.g. rows 2 to 4 selected give -1 with no message.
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
    // A selected header row (0) is no record either.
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
    CHeldFailures failures(database.Connection());
    // Deleted by table, car and hidden identifier. The grid row is removed only after the store
    // succeeded.
    if (!database.DeleteRecord(m_table, m_loadedCar, grid.GetItemText(row, m_recIdColumn))) {
        if (!database.IsOpen())
            Prompt(QStringLiteral("数据库没有打开，记录没有删除！"));
        else if (failures.First())
            ReportStoreFailure(failures, QStringLiteral("记录没有删除"));
        else
            Prompt(QStringLiteral("记录删除失败！"));
        return;
    }
    grid.DeleteRow(row);
    RecordDeleted(row);
}

void CRecordGridPage::ShowRecordMenu(const QPoint& gridPoint, const QPoint& globalPoint) {
    CGridCtrl& grid = Grid();
    const CCellID cell = grid.HitTest(gridPoint);
    // The record actions act on the row under the pointer, which is
    // selected first so that the user sees which one; elsewhere they are off.
    const bool onRecord = cell.row >= grid.GetFixedRowCount() && cell.row < NewRecordRow();
    if (onRecord) {
        grid.CancelEdit();
        grid.SelectRow(cell.row);
    }
    QMenu menu(this);
    menu.addAction(QStringLiteral("刷新"), this, &CRecordGridPage::RefreshForUser);
    menu.addSeparator();
    AddRecordActions(menu);
    // Entries flagged by AddRowAction follow onRecord. Others, such as refresh, stay enabled.
    for (QAction* action : menu.actions())
        if (action->property(kActsOnRow).toBool())
            action->setEnabled(onRecord);
    menu.exec(globalPoint);
}

void CRecordGridPage::AddRowAction(QMenu& menu, const QString& text,
                                   const std::function<void()>& act) {
    // The property marks the entry for ShowRecordMenu to enable or grey out.
    menu.addAction(text, this, act)->setProperty(kActsOnRow, true);
}

void CRecordGridPage::AddRecordActions(QMenu& menu) {
    AddDeleteAction(menu);
}

void CRecordGridPage::AddDeleteAction(QMenu& menu) {
    AddRowAction(menu, QStringLiteral("删除记录"), [this] { DeleteSelectedRecord(); });
}

// Always claims the key, so the filter consumes Delete even when nothing was deleted.
bool CRecordGridPage::OnDeleteKey() {
    DeleteSelectedRecord();
    return true;
}

// Always claims F5, so it never reaches the widget typed in.
bool CRecordGridPage::OnRefreshKey() {
    RefreshForUser();
    return true;
}

void CRecordGridPage::Prompt(const QString& text) {
    m_frame.Prompt({text, kAppCaption, PromptIcon::Error, PromptButtons::Ok});
}
