/*
 * Runs a journal page on top of the record-grid page, driven entirely by its JournalLayout.
 * Loading goes from LoadOnShow through ReloadIfCarChanged to RefreshPage, which reads the car, its
 * details and its journal into m_records. BuildTable then lays out rows whose cells are pulled
 * from the records on demand through RecordCell, and LoadRecords publishes the totals. For an
 * edit, BeginCellEdit hands the editor a bare value and NormaliseCell validates and reformats it.
 * RestoreEditStart puts the starting text back, and RecordStored follows a database write.
 * InsertRecord and UpdateField write cells back through each column's record member or table
 * field.
 */
#include "journal_page.h"

#include "kit/main_frame_interface.h"
#include "reminders/reminder_completion.h"
#include "text/cell_text.h"
#include "text/text_helpers.h"

#include <QFontMetrics>
#include <QMenu>

namespace {

// The grey of computed cells, shared by PrepareRow and RecordCell so fresh and loaded rows look
// alike.
const QColor kComputedColour(128, 128, 128);

// The day a date cell's picker opens on: the day its text names, even one
// outside the dates that can be stored, else as ParseDateText reads it.
QDateTime EditorTime(const QString& text) {
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    return QDateTime::fromSecsSinceEpoch(ParseDateText(text));
}

bool IsNumberKind(JournalColumnKind kind) {
    // The kinds whose cells hold a number with a unit. Date, text, history, computed, label and
    // RecId cells are left out.
    return kind == JournalColumnKind::Odometer || kind == JournalColumnKind::Money ||
           kind == JournalColumnKind::Gauge || kind == JournalColumnKind::Count ||
           kind == JournalColumnKind::Energy || kind == JournalColumnKind::Percent;
}

} // namespace

CJournalPage::CJournalPage(IMainFrame& frame, const QString& title, const JournalLayout& layout,
                           QWidget* parent)
    : CRecordGridPage(frame, title, layout.table, layout.RecIdColumn(),
                      QStringLiteral("车辆的记录没有读出（数据库可能正被其他程序使用），"
                                     "请稍后按 F5 刷新后再编辑！"),
                      parent),
      m_layout(layout) {
    // Starts the caption with a zero for each total, for example 0.00 for the single repair
    // amount, until the records load.
    SetCaptionText(
        FormatJournalCaption(layout.captionFormat, std::vector<double>(layout.totals.size(), 0.0)));
    CGridCtrl& grid = Grid();
    grid.SetColumnCount(layout.ColumnCount());
    for (int c = 0; c < layout.ColumnCount(); ++c)
        grid.SetColumnMaxLength(c, layout.columns[c].maxLength);
    // Record rows take their cells from RecordCell on demand. The callback captures this, which is
    // why the destructor clears it.
    grid.Model().SetRowSource(
        [this](int row, int record, int column) { return RecordCell(row, record, column); });
}

CJournalPage::~CJournalPage() {
    // The grid outlives this part of the page: while its widgets are torn
    // down the view still asks for cells, which must not reach the records.
    Grid().Model().SetRowSource({});
}

void CJournalPage::LoadOnShow() {
    ReloadIfCarChanged();
}

bool CJournalPage::ReloadIfCarChanged() {
    const std::optional<QString> current = m_frame.Database().GetCurrentCarID();
    m_carRead = current.has_value();
    const QString car = current.value_or(QString());
    // Reloads unless the page was built, the last load fully succeeded and the current car is the
    // one already loaded. An incomplete load is therefore retried on every show.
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
    // A failed load leaves m_records empty, so the page shows no record rows.
    std::optional<CLoadedJournal> loaded = database.LoadJournal(m_layout.table, m_loadedCar);
    const bool listed = loaded.has_value();
    if (loaded)
        m_records = std::move(*loaded);
    // Complete only when the car, its details and the journal were all read. Otherwise
    // ReloadIfCarChanged retries on the next show.
    m_loadComplete = m_carRead && detailsRead && listed;
    BuildTable();
    LoadRecords();
}

void CJournalPage::BuildTable() {
    CGridCtrl& grid = Grid();
    // Any open editor is dropped first, since the rows are about to be replaced.
    grid.CancelEdit();
    m_built = true;
    // m_loadedAt is the time every loaded date cell carries, and also the new-record row's date.
    m_loadedAt = m_frame.Now();
    grid.SetRedraw(false);
    ResetRows(static_cast<int>(m_records.size()));
    // The record rows take their cells from the records when shown.
    grid.Model().FillFromSource(1, static_cast<int>(m_records.size()));
    PrepareRow(NewRecordRow(), m_loadedAt);
    grid.SetRedraw(true);
}

// A fresh row: its label, today's date in the date cell, grey read-only
// computed cells.
void CJournalPage::PrepareRow(int row, const QDateTime& now) {
    CGridCtrl& grid = Grid();
    LabelRow(row);
    // Column 0 is the label written by LabelRow, so the loop starts at 1.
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
    // Computed cells are produced before the record range check, so any row asked for, even one
    // with no record behind it, gets a grey read-only computed cell.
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
        // The date cell's time is the load time, not the stored date. Its text holds the date as
        // stored.
        cell.time = m_loadedAt;
        cell.text = m_records.Text(record, &JOURNALREC::DateTimee);
    } else if (layout.access.text) {
        cell.text = m_records.Text(record, layout.access.text); // the store trimmed it
    } else if (layout.access.number) {
        cell.text = LoadedCellText(layout.kind, m_records.Number(record, layout.access.number));
    }
    return cell;
}

QString CJournalPage::ColumnHeader(int column) const {
    return m_layout.columns[column].header;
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
    // Writes only as many totals as both lists hold, through the layout's pointers into the
    // frame's shared JOURNALTOTALS.
    for (size_t i = 0; i < m_layout.totals.size() && i < values.size(); ++i)
        totals.*m_layout.totals[i] = values[i];
    SetCaptionText(FormatJournalCaption(m_layout.captionFormat, values));
}

void CJournalPage::UpdateDependentCells(int, int) {}

void CJournalPage::RowDeleted(int) {}

void CJournalPage::UpdateTotals(int, int, bool) {
    const CGridCtrl& grid = Grid();
    // Needs the header plus at least one more row, and a summed column. Pages with summedColumn -1
    // publish nothing here.
    if (grid.GetRowCount() < 2 || m_layout.summedColumn < 0)
        return;
    double sum = 0;
    // Sums every record row, from row 1 up to but not including the new-record row. The arguments
    // are ignored.
    for (int r = 1; r < NewRecordRow(); ++r)
        sum += CellNumber(r, m_layout.summedColumn);
    PublishTotals({sum});
}

bool CJournalPage::TotalsFollowEdit(int) const {
    return m_layout.summedColumn >= 0;
}

bool CJournalPage::OdometerShown() const {
    // Mask bit 0 means the odometer is always shown. Otherwise the bit in the OdometerMask setting
    // decides, for example 0x01 for repairs.
    return m_layout.odometerMaskBit == 0 ||
           (m_frame.Settings().Sys.OdometerMask & m_layout.odometerMaskBit) != 0;
}

void CJournalPage::LayoutColumns() {
    CGridCtrl& grid = Grid();
    if (grid.GetColumnCount() == 0)
        return;
    const QFontMetrics metrics(grid.font());
    // Widths are shared over the grid's column area and measured in the grid's own font, so
    // headers and figures fit the text actually drawn.
    const std::vector<int> widths = JournalColumnWidths(
        m_layout, grid.ColumnArea(), OdometerShown(),
        [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    for (int c = 0; c < static_cast<int>(widths.size()); ++c)
        grid.SetColumnWidth(c, widths[c]);
}

std::optional<int> CJournalPage::InputHistoryClass(int column) const {
    // Only HistoryText columns offer remembered input, all from the layout's single historyClass.
    if (m_layout.columns[column].kind == JournalColumnKind::HistoryText)
        return m_layout.historyClass;
    return std::nullopt;
}

void CJournalPage::BeginCellEdit(int row, int column) {
    CGridCtrl& grid = Grid();
    const QString& text = EditStartText();
    const JournalColumnKind kind = m_layout.columns[column].kind;
    // Date editors start from the day named by the starting text, and numeric editors from the
    // bare number. Text cells are left untouched.
    if (kind == JournalColumnKind::Date)
        grid.SetItemTime(row, column, EditorTime(text));
    else if (IsNumberKind(kind))
        grid.SetItemText(row, column, EditorCellText(kind, text));
}

QString CJournalPage::NormaliseCell(int row, int column) {
    CGridCtrl& grid = Grid();
    const JournalColumnKind kind = m_layout.columns[column].kind;
    // A non-empty result is a refusal message. An empty result means the cell was accepted and its
    // dependents updated.
    if (kind == JournalColumnKind::Date) {
        // The editor leaves the text as typed; the time of day is the cell's.
        const TypedDate typed = ParseTypedDate(grid.GetItemText(row, column));
        if (!typed.Date.isValid())
            return TypedDateRefusal();
        const QDateTime time = grid.GetItemTime(row, column);
        // Keeps the time of day already in the cell, or midnight if it has none, so only the date
        // changes.
        grid.SetItemTime(row, column,
                         QDateTime(typed.Date, time.isValid() ? time.time() : QTime(0, 0)));
    } else if (kind != JournalColumnKind::HistoryText &&
               (!grid.GetItemText(row, column).isEmpty() || !EditStartText().isEmpty())) {
        // A cell left as empty as it was stays empty: merely passing through
        // the new-record row must not create a record of zeros.
        const std::optional<QString> shown =
            NormalisedCellText(kind, grid.GetItemText(row, column));
        // A Percent value that cannot be normalised and any other value that cannot be normalised
        // get separate messages. The cell is not rewritten in either case.
        if (!shown && kind == JournalColumnKind::Percent)
            return QStringLiteral("电量应当在 0 到 100 之间，记录没有改变！");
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
    // The date cell's time is restored before its text so both match the starting state.
    // Dependents are then recomputed from the restored value.
    if (m_layout.columns[column].kind == JournalColumnKind::Date)
        grid.SetItemTime(row, column, EditorTime(EditStartText()));
    grid.SetItemText(row, column, EditStartText());
    UpdateDependentCells(row, column);
}

void CJournalPage::RecordStored(int row, int column, bool newRecord) {
    if (TotalsFollowEdit(column))
        UpdateTotals(row, column, false);
    CompleteNamedReminders(row, column, newRecord);
    if (m_layout.columns[column].kind == JournalColumnKind::Date) {
        // A date change reloads the page and rebuilds every row. The RecID is therefore read first
        // and used afterwards to select the same record again.
        const QString recId = Grid().GetItemText(row, m_layout.RecIdColumn());
        RefreshPage();
        SelectRowByRecID(recId);
    }
}

InsertResult CJournalPage::InsertRecord(int row, const QString& recId) {
    const CGridCtrl& grid = Grid();
    JOURNALREC record;
    record.CarID = m_loadedCar;
    // Copies every column between the label and RecId, and numbers are parsed from their shown
    // text. Columns with no record member, such as computed ones, are skipped.
    for (int c = 1; c < m_layout.RecIdColumn(); ++c) {
        const JournalFieldAccess& access = m_layout.columns[c].access;
        const QString text = grid.GetItemText(row, c);
        if (access.text)
            record.*access.text = text;
        else if (access.number)
            record.*access.number = ExtractNumber(text);
    }
    record.RecID = recId;
    return m_frame.Database().InsertJournalRecord(m_layout.table, record);
}

bool CJournalPage::UpdateField(const QString& recId, int column, const QString& text) {
    const QString& field = m_layout.columns[column].field;
    // Columns with no stored field, such as computed ones, report success without writing
    // anything.
    if (field.isEmpty())
        return true;
    return m_frame.Database().UpdateJournalField(m_layout.table, m_loadedCar, recId, field, text);
}

void CJournalPage::CompleteNamedReminders(int row, int column, bool newRecord) {
    if (m_layout.table != JournalTable::Maintain && m_layout.table != JournalTable::Repair)
        return;
    const int content = m_layout.ColumnOfField(QStringLiteral("Content"));
    // New records always go on to the reminder check, but existing ones only when the Content
    // column itself was edited.
    if (content < 0 || (!newRecord && column != content))
        return;
    const CGridCtrl& grid = Grid();
    // Passes the content text, the date text of column 1 and the odometer reading to reminder
    // completion.
    CompleteRemindersByEntry(m_frame.Database(), m_loadedCar, grid.GetItemText(row, content),
                             grid.GetItemText(row, 1),
                             ExtractNumber(grid.GetItemText(row, kOdometerColumn)));
}

void CJournalPage::PrepareNewRecordRow(int row) {
    // Uses the current time, unlike BuildTable, which prepares its row with the load time.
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

void CJournalPage::RecordDeleted(int row) {
    RowDeleted(row);
    // Totals are recomputed over all rows after the page's own deletion hook has run.
    UpdateTotals(1, -1, true);
}

void CJournalPage::AddRecordActions(QMenu& menu) {
    AddDeleteAction(menu);
    menu.addSeparator();
    // Export is requested by emitting ExportPageAsked with this page's table.
    menu.addAction(QStringLiteral("导出本页…"), this,
                   [this] { emit ExportPageAsked(m_layout.table); });
}
