/*
 * Puts a table view over one CGridCellModel and one CGridCellDelegate, and turns grid addresses
 * (fixed cells included) into view sections and model calls. The fixed row and column appear as
 * the two header views, and an event filter paints the corner button as the cell where they meet.
 * Editing runs through the delegate's hooks, which record the cell and emit BeginEdit, and through
 * closeEditor, which emits EndEdit or EditCancelled and then moves to the next cell itself. A
 * click on an already selected cell starts a timer that lasts one double-click interval. The
 * timer, or a printable key typed before it fires, opens the editor on that cell.
 */
#include "grid_ctrl.h"

#include "grid_cell_delegate.h"
#include "grid_header.h"
#include "ui_colours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>
#include <limits>

// Members are built in declaration order, so m_model exists before the delegate takes a reference
// to it.
CGridCtrl::CGridCtrl(QWidget* parent)
    : QTableView(parent), m_model(new CGridCellModel(this)),
      m_delegate(new CGridCellDelegate(*m_model, this)) {
    setHorizontalHeader(new CGridHeader(Qt::Horizontal, this));
    setVerticalHeader(new CGridHeader(Qt::Vertical, this));
    setModel(m_model);
    setItemDelegate(m_delegate);
    // The first hook gives the caller false, and records nothing, when the edit check refuses the
    // cell. The second keeps the editor widget, so ActiveEditor and closeEditor can find it.
    m_delegate->SetEditHooks(
        [this](const QModelIndex& index) {
            const int row = m_model->GridRow(index);
            const int column = m_model->GridColumn(index);
            // With no edit check set, every editable cell may open.
            if (m_mayEdit && !m_mayEdit(row, column))
                return false;
            m_editing = {row, column};
            emit BeginEdit(row, column);
            return true;
        },
        [this](QWidget* editor, const QModelIndex&) { m_editor = editor; });
    // The table's own corner button draws an empty section; the corner cell
    // has text like the other fixed cells, so its painting is taken over.
    m_corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    // If the table has no such child, the corner keeps the view's own painting.
    if (m_corner) {
        m_corner->installEventFilter(this);
        // A changed corner cell, or a reset model, repaints the corner, because the corner is not
        // part of either header.
        connect(m_model, &CGridCellModel::CornerChanged, m_corner, qOverload<>(&QWidget::update));
        connect(m_model, &CGridCellModel::modelReset, m_corner, qOverload<>(&QWidget::update));
    }
    verticalHeader()->setDefaultSectionSize(24);
    // The header row is as high as the rows under it, whatever its labels'
    // font; measuring the labels instead would load that font before the
    // window first shows.
    horizontalHeader()->setFixedHeight(verticalHeader()->defaultSectionSize());
    // A minimum of 1 lets SetRowHeight and SetColumnWidth set sizes smaller than the header's
    // default minimum.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    // Shows or hides the headers to match the model's fixed counts, and applies the stored
    // label-column width of 50.
    ApplyFixedCounts();
}

void CGridCtrl::StandardSetup() {
    // A click on a selected cell edits it too, but the grid times that click
    // itself (see mouseReleaseEvent), so no typed key can go astray.
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setDragEnabled(false);
    setAcceptDrops(false);
    setDragDropMode(NoDragDrop);
    setSortingEnabled(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);
    // Light yellow, as the header promises.
    SetDefaultCellBkColour(QColor(255, 255, 224));
    // The pages' column widths are made for a 12-pixel "宋体".
    QFont cellFont(QStringLiteral("宋体"));
    cellFont.setPixelSize(12);
    setFont(cellFont);
    // The fixed counts are set last, after the font and colours, so the headers appear with the
    // final setup.
    SetFixedRowCount(1);
    SetFixedColumnCount(1);
}

void CGridCtrl::SetRowCount(int rows) {
    m_model->SetGridRowCount(rows);
}

void CGridCtrl::SetColumnCount(int columns) {
    m_model->SetGridColumnCount(columns);
}

void CGridCtrl::SetFixedRowCount(int rows) {
    m_model->SetFixedRowCount(rows);
    ApplyFixedCounts();
}

void CGridCtrl::SetFixedColumnCount(int columns) {
    m_model->SetFixedColumnCount(columns);
    ApplyFixedCounts();
}

void CGridCtrl::ApplyFixedCounts() {
    horizontalHeader()->setVisible(m_model->FixedRowCount() > 0);
    // The label column appears only when there is a fixed column and its width is positive; a
    // width of 0 hides it.
    verticalHeader()->setVisible(m_model->FixedColumnCount() > 0 && m_fixedColumnWidth > 0);
    SetFixedWidth(m_fixedColumnWidth);
}

void CGridCtrl::SetFixedWidth(int width) {
    m_fixedColumnWidth = width;
    // With width 0 the header keeps its earlier fixed width but stays hidden, and GetColumnWidth
    // reports 0 from m_fixedColumnWidth.
    verticalHeader()->setVisible(m_model->FixedColumnCount() > 0 && width > 0);
    if (width > 0)
        verticalHeader()->setFixedWidth(width);
}

int CGridCtrl::InsertRow(const QString& label) {
    // The new row always goes at the end: with 5 rows it becomes row 5.
    const int row = GetRowCount();
    m_model->InsertGridRow(row);
    // Without a fixed column, column 0 is a data cell, so the label is dropped.
    if (GetFixedColumnCount() > 0)
        SetItemText(row, 0, label);
    return row;
}

void CGridCtrl::DeleteRow(int row) {
    m_model->RemoveGridRow(row);
}

void CGridCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= GetColumnCount())
        return;
    // Every fixed column shares the one width of the vertical header.
    if (column < GetFixedColumnCount()) {
        SetFixedWidth(width);
        return;
    }
    // Grid column to view section: with one fixed column, grid column 3 is section 2.
    const int section = column - GetFixedColumnCount();
    setColumnHidden(section, width <= 0);
    if (width > 0)
        setColumnWidth(section, width);
}

int CGridCtrl::ColumnArea() const {
    // The scroll bar's width is kept back unless it is always off. For example, width 400, frame 1
    // and bar 16 give 400 - 2 - 16 = 382.
    const int scrollBar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                              ? 0
                              : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return std::max(width() - 2 * frameWidth() - scrollBar, 0);
}

int CGridCtrl::GetColumnWidth(int column) const {
    if (column < 0 || column >= GetColumnCount())
        return 0;
    if (column < GetFixedColumnCount())
        return m_fixedColumnWidth;
    const int section = column - GetFixedColumnCount();
    // A hidden column reads as 0, matching SetColumnWidth, where 0 hides it.
    return isColumnHidden(section) ? 0 : columnWidth(section);
}

void CGridCtrl::SetRowHeight(int row, int height) {
    if (row < 0 || row >= GetRowCount())
        return;
    // A fixed row is the horizontal header, so its height is the header's height. Other rows map
    // to vertical-header section row minus the fixed rows.
    if (row < GetFixedRowCount())
        horizontalHeader()->setFixedHeight(height);
    else
        verticalHeader()->resizeSection(row - GetFixedRowCount(), height);
}

void CGridCtrl::SetColumnMaxLength(int column, int length) {
    m_delegate->SetColumnMaxLength(column, length);
}

void CGridCtrl::SetItemText(int row, int column, const QString& text) {
    // Skipping an equal text avoids a repaint, and it also avoids ChangeCell giving a
    // record-filled row cells of its own.
    if (!m_model->IsValidCell(row, column) || m_model->Text(row, column) == text)
        return; // nothing to repaint
    m_model->ChangeCell(row, column, [&](GridCell& changed) { changed.text = text; });
}

void CGridCtrl::SetItemText(int row, int column, const QString& text, Qt::Alignment format) {
    // Unlike the other overload, this one always goes through ChangeCell, even when the text and
    // format are unchanged.
    m_model->ChangeCell(row, column, [&](GridCell& cell) {
        cell.text = text;
        cell.format = format;
    });
}

QString CGridCtrl::GetItemText(int row, int column) const {
    return m_model->Text(row, column);
}

void CGridCtrl::SetItemState(int row, int column, unsigned state) {
    // Replaces the whole flag set; it does not add bits to it.
    m_model->ChangeCell(row, column, [&](GridCell& cell) { cell.state = state; });
}

unsigned CGridCtrl::GetItemState(int row, int column) const {
    // Outside the table, Cell has no value, so the defaults are returned.
    const std::optional<GridCell> cell = m_model->Cell(row, column);
    return cell ? cell->state : GVIS_NONE;
}

void CGridCtrl::SetItemFgColour(int row, int column, const QColor& colour) {
    m_model->ChangeCell(row, column, [&](GridCell& cell) { cell.fgColour = colour; });
}

void CGridCtrl::SetItemBkColour(int row, int column, const QColor& colour) {
    m_model->ChangeCell(row, column, [&](GridCell& cell) { cell.bkColour = colour; });
}

void CGridCtrl::SetItemFont(int row, int column, const QFont& font) {
    m_model->ChangeCell(row, column, [&](GridCell& cell) { cell.font = font; });
}

void CGridCtrl::SetItemFormat(int row, int column, Qt::Alignment format) {
    m_model->ChangeCell(row, column, [&](GridCell& cell) { cell.format = format; });
}

QColor CGridCtrl::GetItemFgColour(int row, int column) const {
    const std::optional<GridCell> cell = m_model->Cell(row, column);
    return cell ? cell->fgColour : QColor();
}

void CGridCtrl::SetDefaultCellBkColour(const QColor& colour) {
    m_model->SetDefaultBkColour(colour);
    viewport()->update();
}

void CGridCtrl::SetCellType(int row, int column, GridCellKind kind) {
    m_model->ChangeCell(row, column, [&](GridCell& cell) { cell.kind = kind; });
}

GridCellKind CGridCtrl::GetCellType(int row, int column) const {
    const std::optional<GridCell> cell = m_model->Cell(row, column);
    return cell ? cell->kind : GridCellKind::Text;
}

void CGridCtrl::SetItemTime(int row, int column, const QDateTime& time) {
    // Whole columns get the same time; formatting a local time is costly.
    if (time != m_lastTime || m_lastTimeText.isNull()) {
        m_lastTime = time;
        m_lastTimeText = time.toString(QStringLiteral("yyyy/MM/dd"));
    }
    m_model->ChangeCell(row, column, [&](GridCell& cell) {
        cell.time = time;
        // The text is set with the time, so the cell shows the date without a separate
        // SetItemText.
        cell.text = m_lastTimeText;
    });
}

QDateTime CGridCtrl::GetItemTime(int row, int column) const {
    const std::optional<GridCell> cell = m_model->Cell(row, column);
    return cell ? cell->time : QDateTime();
}

void CGridCtrl::SetItemOptions(int row, int column, const QStringList& options) {
    m_model->ChangeCell(row, column, [&](GridCell& cell) { cell.options = options; });
}

void CGridCtrl::SetRedraw(bool allow) {
    m_model->SetNotify(allow);
}

CCellRange CGridCtrl::GetSelectedCellRange() const {
    // With nothing selected, the default range is returned; minRow 0 is greater than maxRow -1, so
    // it is invalid.
    CCellRange range;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return range;
    range.minRow = range.minCol = std::numeric_limits<int>::max();
    range.maxRow = range.maxCol = -1;
    // Takes the bounding box in grid coordinates. For example, with one fixed row and column, view
    // row 2 across three columns gives rows 3..3 and columns 1..3.
    for (const QModelIndex& index : selected) {
        range.minRow = std::min(range.minRow, m_model->GridRow(index));
        range.maxRow = std::max(range.maxRow, m_model->GridRow(index));
        range.minCol = std::min(range.minCol, m_model->GridColumn(index));
        range.maxCol = std::max(range.maxCol, m_model->GridColumn(index));
    }
    // A whole selected row includes its label.
    if (selectionBehavior() == SelectRows)
        range.minCol = 0;
    return range;
}

void CGridCtrl::SelectRow(int row) {
    // The row is entered at its first data column. A row with no view index (out of range or
    // fixed) clears the selection instead.
    const QModelIndex index = m_model->IndexOf(row, GetFixedColumnCount());
    if (!index.isValid()) {
        selectionModel()->clearSelection();
        return;
    }
    // The Rows flag widens the selection from that one index to the whole row, and the row becomes
    // current for keyboard moves.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
}

CCellID CGridCtrl::HitTest(const QPoint& point) const {
    const QHeaderView* top = horizontalHeader();
    const QHeaderView* left = verticalHeader();
    // The headers are children of the view, so their geometry is in the same coordinates as the
    // point. The "+ 1" makes the bottom and right edges inclusive.
    const bool inTop =
        top->isVisible() && point.y() >= top->y() && point.y() < top->geometry().bottom() + 1;
    const bool inLeft =
        left->isVisible() && point.x() >= left->x() && point.x() < left->geometry().right() + 1;
    // Both headers are visible only when there is a fixed row and a fixed column, so the corner is
    // cell 0,0.
    if (inTop && inLeft)
        return {0, 0};
    if (inTop) {
        const int section = top->logicalIndexAt(point.x() - top->x());
        // A header section maps back to a grid column by adding the fixed columns; a point past
        // the last section gives an invalid id.
        return section < 0 ? CCellID{} : CCellID{0, section + GetFixedColumnCount()};
    }
    if (inLeft) {
        const int section = left->logicalIndexAt(point.y() - left->y());
        return section < 0 ? CCellID{} : CCellID{section + GetFixedRowCount(), 0};
    }
    // Data cells are laid out in viewport coordinates, so the point is moved there before lookup.
    const QModelIndex index = indexAt(viewport()->mapFrom(this, point));
    if (!index.isValid())
        return {};
    return {m_model->GridRow(index), m_model->GridColumn(index)};
}

void CGridCtrl::SetEditCheck(std::function<bool(int row, int column)> mayEdit) {
    m_mayEdit = std::move(mayEdit);
}

bool CGridCtrl::EditCell(int row, int column) {
    const QModelIndex index = m_model->IndexOf(row, column);
    // An invalid index has no flags, so a cell outside the table or a fixed cell gives false here.
    if (!(index.flags() & Qt::ItemIsEditable))
        return false;
    setCurrentIndex(index);
    edit(index);
    // Success is judged by whether an editor is open, because the edit check in the delegate hook
    // can still refuse.
    return ActiveEditor() != nullptr;
}

QWidget* CGridCtrl::ActiveEditor() const {
    // The QPointer becomes null once the editor is destroyed. Outside the editing state, a stale
    // editor is not reported.
    return state() == EditingState ? m_editor.data() : nullptr;
}

void CGridCtrl::CancelEdit() {
    // Goes through the overridden closeEditor with RevertModelCache, so EditCancelled is sent.
    if (QWidget* editor = ActiveEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void CGridCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The editing cell is taken and cleared before the base call and the signals. A handler that
    // starts a new edit then records its own cell, which is not cleared afterwards.
    const CCellID cell = m_editing;
    m_editing = {};
    m_editor = nullptr;
    // The owner hears of the end of an edit before the next cell's editor
    // opens, so the moves to the next or previous cell are made here.
    const bool moveNext = hint == QAbstractItemDelegate::EditNextItem;
    const bool movePrevious = hint == QAbstractItemDelegate::EditPreviousItem;
    const QPersistentModelIndex edited = currentIndex();
    // A move hint is turned into NoHint, so the base class cannot open the next editor before
    // EndEdit is sent.
    QTableView::closeEditor(editor,
                            moveNext || movePrevious ? QAbstractItemDelegate::NoHint : hint);
    // An editor opened without the begin hook has no recorded cell and sends no signal.
    if (cell.IsValid()) {
        if (hint == QAbstractItemDelegate::RevertModelCache)
            emit EditCancelled(cell.row, cell.col);
        else
            emit EndEdit(cell.row, cell.col);
    }
    // After the owner rebuilt the table there is no cell to move on from.
    if ((!moveNext && !movePrevious) || !edited.isValid())
        return;
    // Tab or Backtab order comes from the view's own cursor movement. A non-editable next cell
    // still becomes current, but no editor opens on it.
    const QModelIndex next = moveCursor(moveNext ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!next.isValid())
        return;
    setCurrentIndex(next);
    if (next.flags() & Qt::ItemIsEditable)
        edit(next);
}

bool CGridCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_corner && event->type() == QEvent::Paint) {
        PaintCorner();
        // Returning true keeps the button's own paint from drawing over the header section.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

// As the header view draws its sections, with the corner cell's text,
// alignment, colours and font.
void CGridCtrl::PaintCorner() {
    QStyleOptionHeader option;
    option.initFrom(m_corner);
    option.state = QStyle::State_Raised | QStyle::State_Horizontal;
    if (m_corner->isEnabled())
        option.state |= QStyle::State_Enabled;
    if (m_corner->isActiveWindow())
        option.state |= QStyle::State_Active;
    option.rect = m_corner->rect();
    // The first section of the header row, divided from the next one.
    option.position = QStyleOptionHeader::Beginning;
    QPainter painter(m_corner);
    // Text and styling are applied only when there is both a fixed row and a fixed column;
    // otherwise an empty raised section is drawn.
    if (const std::optional<GridCell> cell = m_model->Cell(0, 0);
        cell && GetFixedRowCount() > 0 && GetFixedColumnCount() > 0) {
        option.text = cell->text;
        option.textAlignment = cell->format;
        // As the model gives the header cells: the program's colours in the
        // palette's form, the text legible on its background.
        if (cell->bkColour.isValid()) {
            // The background is set before the text colour, because LegibleOn reads the Button
            // colour that was just set.
            option.palette.setColor(QPalette::Button, SchemeColour(cell->bkColour));
            option.palette.setColor(QPalette::Window, SchemeColour(cell->bkColour));
        }
        if (cell->fgColour.isValid())
            option.palette.setColor(
                QPalette::ButtonText,
                LegibleOn(SchemeColour(cell->fgColour), option.palette.color(QPalette::Button)));
        if (cell->font) {
            painter.setFont(*cell->font);
            // The metrics follow the cell font, so the style lays out the text in the font that is
            // painted.
            option.fontMetrics = QFontMetrics(*cell->font);
        }
    }
    m_corner->style()->drawControl(QStyle::CE_Header, &option, &painter, m_corner);
}

void CGridCtrl::mousePressEvent(QMouseEvent* event) {
    // Any new press cancels an edit that a previous click has waiting.
    m_clickEdit.stop();
    // A right click asks for a menu; it leaves the selection alone.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    m_doubleClicked = false;
    m_pressedCell = indexAt(event->position().toPoint());
    // Read before the base press updates the selection, so it tells whether the cell was already
    // selected before this click.
    m_pressedSelected = m_pressedCell.isValid() && selectionModel()->isSelected(m_pressedCell);
    QTableView::mousePressEvent(event);
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const QModelIndex released = indexAt(event->position().toPoint());
    // The click must be a left click that is not part of a double click, on a cell selected before
    // the press, released on the same cell, with no editor open.
    if (event->button() != Qt::LeftButton || m_doubleClicked || !m_pressedSelected ||
        !released.isValid() || released != m_pressedCell || state() == EditingState)
        return;
    m_clickEditCell = released;
    // Waits one double-click interval. A double click in that time stops the timer in
    // mouseDoubleClickEvent.
    m_clickEdit.start(QApplication::doubleClickInterval(), this);
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    m_clickEdit.stop();
    // Keeps the release that ends the double click from starting the timer again.
    m_doubleClicked = true;
    QTableView::mouseDoubleClickEvent(event);
}

void CGridCtrl::timerEvent(QTimerEvent* event) {
    // The view's other timers go on to the base class.
    if (event->timerId() != m_clickEdit.timerId()) {
        QTableView::timerEvent(event);
        return;
    }
    m_clickEdit.stop();
    // The persistent index is invalid if the row was removed while the timer ran.
    if (m_clickEditCell.isValid() && state() != EditingState) {
        setCurrentIndex(m_clickEditCell);
        edit(m_clickEditCell);
    }
}

void CGridCtrl::keyPressEvent(QKeyEvent* event) {
    // Read before the timer is stopped, because stopping clears isActive.
    const bool pendingClick = m_clickEdit.isActive() && m_clickEditCell.isValid();
    m_clickEdit.stop();
    // Printable text without Ctrl or Alt counts as typing. Navigation keys, Enter, F2 and
    // shortcuts go to the base class.
    const bool typed = !event->text().isEmpty() && event->text().front().isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!typed) {
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
    // A key that reaches the grid while an editor is open belongs in it.
    if (QWidget* editor = ActiveEditor()) {
        // The key goes to the editor's focus proxy when it has one, so composite editors receive
        // the character.
        QApplication::sendEvent(editor->focusProxy() ? editor->focusProxy() : editor, event);
        return;
    }
    // The cell clicked last, else the current cell, opens with the key in it.
    const QModelIndex cell = pendingClick ? QModelIndex(m_clickEditCell) : currentIndex();
    if (!cell.isValid())
        return;
    if (cell != currentIndex())
        setCurrentIndex(cell);
    // The AnyKeyPressed trigger with the event lets the opened editor take the typed character.
    edit(cell, AnyKeyPressed, event);
}

// Left empty so printable keys are not used by the base class to jump to a matching row.
void CGridCtrl::keyboardSearch(const QString&) {}

void CGridCtrl::contextMenuEvent(QContextMenuEvent* event) {
    // The first point is in grid coordinates, so it can be passed straight to HitTest.
    emit ContextMenuAsked(mapFromGlobal(event->globalPos()), event->globalPos());
    event->accept();
}
