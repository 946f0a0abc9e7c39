#include "journal_page.h"

#include "kit/main_frame_interface.h"
#include "reminders/reminder_completion.h"
#include "text/cell_text.h"
#include "text/text_helpers.h"

#include <QMenu>

namespace {

constexpr Qt::Alignment kCellFormat = Qt::AlignLeft | Qt::AlignVCenter;
const QColor kHeaderColour(0, 0, 255);
const QColor kComputedColour(128, 128, 128);

QString RecordLabel(int row) {
    return QString::number(row);
}

QString NewRecordLabel(int row) {
    return QStringLiteral("%1 *").arg(row);
}

// The day a date cell's picker opens on: the day its text names, even one
// outside the dates that can be stored, else as ParseDateText reads it.
QDateTime EditorTime(const QString& text) {
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    return QDateTime::fromSecsSinceEpoch(ParseDateText(text));
}

bool IsNumberKind(JournalColumnKind kind) {
    return kind == JournalColumnKind::Odometer || kind == JournalColumnKind::Money ||
           kind == JournalColumnKind::Gauge || kind == JournalColumnKind::Count;
}

} // namespace

CJournalPage::CJournalPage(IMainFrame& frame, const QString& title, const JournalLayout& layout,
                           QWidget* parent)
    : CGridDialog(frame, title, parent), m_layout(layout) {
    SetCaptionText(
        FormatJournalCaption(layout.captionFormat, std::vector<double>(layout.totals.size(), 0.0)));
    CGridCtrl& grid = Grid();
    grid.StandardSetup();
    grid.SetColumnCount(layout.ColumnCount());
    for (int c = 0; c < layout.ColumnCount(); ++c)
        grid.SetColumnMaxLength(c, layout.columns[c].maxLength);
    grid.SetEditCheck([this](int, int) { return MayEdit(); });
    grid.Model().SetRowSource(
        [this](int row, int record, int column) { return RecordCell(row, record, column); });
    connect(&grid, &CGridCtrl::BeginEdit, this, &CJournalPage::OnBeginEdit);
    connect(&grid, &CGridCtrl::EndEdit, this, &CJournalPage::OnEndEdit);
    connect(&grid, &CGridCtrl::EditCancelled, this, &CJournalPage::OnEditCancelled);
    connect(&grid, &CGridCtrl::ContextMenuAsked, this, &CJournalPage::ShowRecordMenu);
}

CJournalPage::~CJournalPage() {
    // The grid outlives this part of the page: while its widgets are torn
    // down the view still asks for cells, which must not reach the records.
    Grid().Model().SetRowSource({});
}

void CJournalPage::OnPageActivate(bool shown) {
    if (!shown)
        return;
    ReloadIfCarChanged();
    LayoutColumns();
}

bool CJournalPage::ReloadIfCarChanged() {
    const std::optional<QString> current = m_frame.Database().GetCurrentCarID();
    m_carRead = current.has_value();
    const QString car = current.value_or(QString());
    if (m_built && m_loadComplete && car == m_loadedCar)
        return false;
    m_loadedCar = car;
    RefreshPage();
    return true;
}

void CJournalPage::RefreshPage() {
    CCarDatabase& database = m_frame.Database();
    // A page whose car could not be asked for (the file was locked) asks
    // again, so a refresh once the lock is gone loads the right car.
    if (!m_carRead) {
        const std::optional<QString> current = database.GetCurrentCarID();
        m_carRead = current.has_value();
        m_loadedCar = current.value_or(QString());
    }
    const bool detailsRead = ReadCarDetails();
    // The old records go before the new ones are read, so the two are never
    // held at once.
    m_records = CLoadedJournal();
    std::optional<CLoadedJournal> loaded = database.LoadJournal(m_layout.table, m_loadedCar);
    const bool listed = loaded.has_value();
    if (loaded)
        m_records = std::move(*loaded);
    m_loadComplete = m_carRead && detailsRead && listed;
    BuildTable();
    LoadRecords();
}

void CJournalPage::BuildTable() {
    CGridCtrl& grid = Grid();
    grid.CancelEdit();
    m_built = true;
    m_loadedAt = m_frame.Now();
    grid.SetRedraw(false);
    grid.SetRowCount(1); // drop the old rows with their cell kinds and states
    grid.SetRowCount(static_cast<int>(m_records.size()) + 2);
    for (int c = 0; c < m_layout.ColumnCount(); ++c) {
        grid.SetItemText(0, c, m_layout.columns[c].header, kCellFormat);
        grid.SetItemFgColour(0, c, kHeaderColour);
    }
    // The record rows take their cells from the records when shown.
    grid.Model().FillFromSource(1, static_cast<int>(m_records.size()));
    PrepareRow(NewRecordRow(), m_loadedAt);
    grid.SetRedraw(true);
}

// A fresh row: its label, today's date in the date cell, grey read-only
// computed cells.
void CJournalPage::PrepareRow(int row, const QDateTime& now) {
    CGridCtrl& grid = Grid();
    grid.SetItemText(row, 0, row == NewRecordRow() ? NewRecordLabel(row) : RecordLabel(row),
                     kCellFormat);
    for (int c = 1; c < m_layout.ColumnCount(); ++c) {
        const JournalColumnKind kind = m_layout.columns[c].kind;
        if (kind == JournalColumnKind::Date) {
            grid.SetCellType(row, c, GridCellKind::DateTime);
            grid.SetItemTime(row, c, now);
        } else if (kind == JournalColumnKind::Computed) {
            grid.SetItemState(row, c, GVIS_READONLY);
            grid.SetItemFgColour(row, c, kComputedColour);
        }
    }
}

// What PrepareRow and the load would have written into the row, made from
// the record: its label, the date cell with the load's time value, the
// fields in their kinds' formats, grey read-only computed cells.
GridCell CJournalPage::RecordCell(int row, int record, int column) const {
    GridCell cell;
    cell.format = kCellFormat;
    if (column < 0 || column >= m_layout.ColumnCount())
        return cell;
    const JournalColumn& layout = m_layout.columns[column];
    if (layout.kind == JournalColumnKind::Computed) {
        cell.state = GVIS_READONLY;
        cell.fgColour = kComputedColour;
        cell.text = ComputedText(row, record, column);
        return cell;
    }
    if (record < 0 || record >= m_records.size())
        return cell;
    if (column == 0) {
        cell.text = RecordLabel(record + 1);
    } else if (layout.kind == JournalColumnKind::Date) {
        cell.kind = GridCellKind::DateTime;
        cell.time = m_loadedAt;
        cell.text = m_records.Text(record, &JOURNALREC::DateTimee);
    } else if (layout.access.text) {
        cell.text = m_records.Text(record, layout.access.text); // the store trimmed it
    } else if (layout.access.number) {
        cell.text = LoadedCellText(layout.kind, m_records.Number(record, layout.access.number));
    }
    return cell;
}

QString CJournalPage::ComputedText(int, int, int) const {
    return {};
}

double CJournalPage::CellNumber(int row, int column) const {
    const CGridCellModel& model = Grid().Model();
    const int record = model.SourceRow(row);
    const JournalColumn& layout = m_layout.columns[column];
    // A loaded number shows rounded to its kind's decimals, and its text
    // reads back as exactly that rounded number.
    if (record >= 0 && record < m_records.size() && layout.access.number &&
        !model.HasOwnText(row, column))
        return LoadedCellNumber(layout.kind, m_records.Number(record, layout.access.number));
    return ExtractNumber(Grid().GetItemText(row, column));
}

void CJournalPage::LoadRecords() {
    CGridCtrl& grid = Grid();
    grid.SetRedraw(false);
    RecordsLoaded();
    grid.SetRedraw(true);
}

void CJournalPage::RecordsLoaded() {
    UpdateTotals(1, -1, true);
}

void CJournalPage::PublishTotals(const std::vector<double>& values) {
    JOURNALTOTALS& totals = m_frame.JournalTotals();
    for (size_t i = 0; i < m_layout.totals.size() && i < values.size(); ++i)
        totals.*m_layout.totals[i] = values[i];
    SetCaptionText(FormatJournalCaption(m_layout.captionFormat, values));
}

void CJournalPage::UpdateDependentCells(int, int) {}

void CJournalPage::RowDeleted(int) {}

void CJournalPage::UpdateTotals(int, int, bool) {
    const CGridCtrl& grid = Grid();
    if (grid.GetRowCount() < 2 || m_layout.summedColumn < 0)
        return;
    double sum = 0;
    for (int r = 1; r < NewRecordRow(); ++r)
        sum += CellNumber(r, m_layout.summedColumn);
    PublishTotals({sum});
}

bool CJournalPage::TotalsFollowEdit(int) const {
    return m_layout.summedColumn >= 0;
}

void CJournalPage::OnGridPlaced() {
    LayoutColumns();
}

bool CJournalPage::OdometerShown() const {
    return m_layout.odometerMaskBit == 0 ||
           (m_frame.Settings().Sys.OdometerMask & m_layout.odometerMaskBit) != 0;
}

void CJournalPage::LayoutColumns() {
    CGridCtrl& grid = Grid();
    if (grid.GetColumnCount() == 0)
        return;
    // The grid's inner width: the label column plus the cell area.
    const int width = grid.width() - 2 * grid.frameWidth();
    const auto widths = JournalColumnWidths(m_layout, width, OdometerShown());
    if (!widths)
        return;
    for (int c = 0; c < static_cast<int>(widths->size()); ++c)
        grid.SetColumnWidth(c, (*widths)[c]);
}

bool CJournalPage::MayEdit() {
    // A closed database has no car; the attempt to store reports that more
    // precisely.
    if (!m_frame.Database().IsOpen())
        return true;
    // Records shown without their car's complete load would be stored
    // beside, or over, records the page never saw.
    if (!m_loadComplete) {
        Prompt(QStringLiteral("车辆的记录没有读出（数据库可能正被其他程序使用），"
                              "请稍后按 F5 刷新后再编辑！"),
               PromptIcon::Error);
        return false;
    }
    // Without a car a record would be stored under an empty car identifier,
    // belonging to no car.
    if (m_loadedCar.isEmpty()) {
        Prompt(QStringLiteral("没有被选择的车辆！"), PromptIcon::Error);
        return false;
    }
    return true;
}

void CJournalPage::OnBeginEdit(int row, int column) {
    CGridCtrl& grid = Grid();
    const QString text = grid.GetItemText(row, column);
    m_editStartText = text;
    const JournalColumnKind kind = m_layout.columns[column].kind;
    if (kind == JournalColumnKind::Date) {
        grid.SetItemTime(row, column, EditorTime(text));
    } else if (IsNumberKind(kind)) {
        grid.SetItemText(row, column, EditorCellText(kind, text));
    } else if (kind == JournalColumnKind::HistoryText) {
        const QStringList entries =
            m_frame.Database().GetInputHistory(m_loadedCar, m_layout.historyClass);
        grid.SetCellType(row, column, GridCellKind::Combo);
        grid.SetItemOptions(row, column, entries);
    }
}

QString CJournalPage::NormaliseCell(int row, int column) {
    CGridCtrl& grid = Grid();
    const JournalColumnKind kind = m_layout.columns[column].kind;
    if (kind == JournalColumnKind::Date) {
        const QDateTime time = grid.GetItemTime(row, column);
        if (!IsStorableDate(time.date()))
            return QStringLiteral("日期超出范围，请选择 %1 至 %2 之间的日期，记录没有改变！")
                .arg(FirstStorableDate().toString(QStringLiteral("yyyy/MM/dd")),
                     LastStorableDate().toString(QStringLiteral("yyyy/MM/dd")));
        grid.SetItemTime(row, column, time);
    } else if (kind == JournalColumnKind::HistoryText) {
        grid.SetCellType(row, column, GridCellKind::Text);
    } else if (!grid.GetItemText(row, column).isEmpty() || !m_editStartText.isEmpty()) {
        // A cell left as empty as it was stays empty: merely passing through
        // the new-record row must not create a record of zeros.
        const std::optional<QString> shown =
            NormalisedCellText(kind, grid.GetItemText(row, column));
        if (!shown)
            return QStringLiteral("数值太大，请输入绝对值小于 %1 的数值，记录没有改变！")
                .arg(FormatNumber(kTypedNumberLimit, 0));
        grid.SetItemText(row, column, *shown);
    }
    UpdateDependentCells(row, column);
    return {};
}

void CJournalPage::RestoreEditStart(int row, int column) {
    CGridCtrl& grid = Grid();
    const JournalColumnKind kind = m_layout.columns[column].kind;
    if (kind == JournalColumnKind::Date)
        grid.SetItemTime(row, column, EditorTime(m_editStartText));
    else if (kind == JournalColumnKind::HistoryText)
        grid.SetCellType(row, column, GridCellKind::Text);
    grid.SetItemText(row, column, m_editStartText);
    UpdateDependentCells(row, column);
}

void CJournalPage::OnEditCancelled(int row, int column) {
    RestoreEditStart(row, column);
}

void CJournalPage::OnEndEdit(int row, int column) {
    CGridCtrl& grid = Grid();
    if (const QString refusal = NormaliseCell(row, column); !refusal.isEmpty()) {
        RestoreEditStart(row, column);
        Prompt(refusal, PromptIcon::Error);
        return;
    }
    if (grid.GetItemText(row, column) == m_editStartText)
        return;

    if (m_layout.columns[column].kind == JournalColumnKind::HistoryText)
        RememberInput(row, column);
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
    if (TotalsFollowEdit(column))
        UpdateTotals(row, column, false);
    CompleteNamedReminders(row, column, newRecord);
    if (m_layout.columns[column].kind == JournalColumnKind::Date) {
        const QString recId = grid.GetItemText(row, m_layout.RecIdColumn());
        RefreshPage();
        SelectRowByRecID(recId);
    }
}

bool CJournalPage::StoreNewRecord(int row) {
    CGridCtrl& grid = Grid();
    CCarDatabase& database = m_frame.Database();
    JOURNALREC record;
    record.CarID = m_loadedCar;
    for (int c = 1; c < m_layout.RecIdColumn(); ++c) {
        const JournalFieldAccess& access = m_layout.columns[c].access;
        const QString text = grid.GetItemText(row, c);
        if (access.text)
            record.*access.text = text;
        else if (access.number)
            record.*access.number = ExtractNumber(text);
    }
    record.RecID = database.GetNewRecID(m_layout.table);
    const InsertResult result = database.InsertJournalRecord(m_layout.table, record);
    if (result == InsertResult::Inserted) {
        grid.SetItemText(row, m_layout.RecIdColumn(), record.RecID);
        return true;
    }
    if (result == InsertResult::NotDone) // the store has said so when it already exists
        ReportStoreFailure();
    return false;
}

bool CJournalPage::StoreField(int row, int column) {
    const QString& field = m_layout.columns[column].field;
    if (field.isEmpty())
        return true;
    const CGridCtrl& grid = Grid();
    if (m_frame.Database().UpdateJournalField(m_layout.table, m_loadedCar,
                                              grid.GetItemText(row, m_layout.RecIdColumn()), field,
                                              grid.GetItemText(row, column)))
        return true;
    ReportStoreFailure();
    return false;
}

void CJournalPage::CompleteNamedReminders(int row, int column, bool newRecord) {
    if (m_layout.table != JournalTable::Maintain && m_layout.table != JournalTable::Repair)
        return;
    const int content = m_layout.ColumnOfField(QStringLiteral("Content"));
    if (content < 0 || (!newRecord && column != content))
        return;
    const CGridCtrl& grid = Grid();
    CompleteRemindersByEntry(m_frame.Database(), m_loadedCar, grid.GetItemText(row, content),
                             grid.GetItemText(row, 1),
                             ExtractNumber(grid.GetItemText(row, kOdometerColumn)));
}

void CJournalPage::ReportStoreFailure() {
    Prompt(m_frame.Database().IsOpen() ? QStringLiteral("记录保存失败，数据库中的记录没有改变！")
                                       : QStringLiteral("数据库没有打开，记录没有保存！"),
           PromptIcon::Error);
}

void CJournalPage::RememberInput(int row, int column) {
    CCarDatabase& database = m_frame.Database();
    INPUTHISTORYREC entry;
    entry.CarID = m_loadedCar;
    entry.RecID = database.GetNewRecID(QStringLiteral("InputHistory"));
    entry.Content = Grid().GetItemText(row, column);
    entry.ClassName = InputHistoryClassName(m_layout.historyClass);
    entry.ClassID = m_layout.historyClass;
    database.InsertInputHistory(entry);
}

void CJournalPage::AppendNewRecordRow() {
    const int row = Grid().InsertRow(NewRecordLabel(Grid().GetRowCount()));
    PrepareRow(row, m_frame.Now());
}

void CJournalPage::SelectRowByRecID(const QString& recId) {
    CGridCtrl& grid = Grid();
    for (int r = 1; r < NewRecordRow(); ++r) {
        if (grid.GetItemText(r, m_layout.RecIdColumn()) == recId) {
            grid.SelectRow(r);
            return;
        }
    }
}

void CJournalPage::DeleteSelectedRecord() {
    CGridCtrl& grid = Grid();
    grid.CancelEdit();
    const CCellRange range = grid.GetSelectedCellRange();
    if (range.minRow != range.maxRow || !range.IsValid())
        return;
    const int row = range.minRow;
    if (row >= NewRecordRow()) {
        m_frame.Prompt({QStringLiteral("请首先选择要删除的记录！"), kAppCaption, PromptIcon::Error,
                        PromptButtons::OkCancel});
        return;
    }
    const QString question = QStringLiteral("记录【%1-%2】将会被删除且不可恢复，确认要删除吗？")
                                 .arg(row)
                                 .arg(grid.GetItemText(row, 1));
    if (m_frame.Prompt({question, kAppCaption, PromptIcon::Question, PromptButtons::OkCancel}) !=
        PromptAnswer::Ok)
        return;
    CCarDatabase& database = m_frame.Database();
    if (!database.DeleteRecord(m_layout.table, m_loadedCar,
                               grid.GetItemText(row, m_layout.RecIdColumn()))) {
        Prompt(database.IsOpen() ? QStringLiteral("记录删除失败！")
                                 : QStringLiteral("数据库没有打开，记录没有删除！"),
               PromptIcon::Error);
        return;
    }
    grid.DeleteRow(row);
    RowDeleted(row);
    UpdateTotals(1, -1, true);
}

void CJournalPage::ShowRecordMenu(const QPoint& gridPoint, const QPoint& globalPoint) {
    const CCellID cell = Grid().HitTest(gridPoint);
    if (cell.row < 0 || cell.row >= NewRecordRow())
        return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("刷新"), this, &CJournalPage::RefreshPage);
    menu.addSeparator();
    menu.addAction(QStringLiteral("删除记录"), this, &CJournalPage::DeleteSelectedRecord);
    menu.addSeparator();
    menu.addAction(QStringLiteral("导出本页…"), this,
                   [this] { emit ExportPageAsked(m_layout.table); });
    menu.exec(globalPoint);
}

bool CJournalPage::OnDeleteKey() {
    DeleteSelectedRecord();
    return true;
}

bool CJournalPage::OnRefreshKey() {
    RefreshPage();
    return true;
}

void CJournalPage::Prompt(const QString& text, PromptIcon icon) {
    m_frame.Prompt({text, kAppCaption, icon, PromptButtons::Ok});
}
