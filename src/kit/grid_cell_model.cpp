/*
 * Presents a grid as a Qt table model whose optional first row and first column are fixed. The
 * fixed row feeds the horizontal header, the fixed column the vertical header, and their shared
 * cell the CornerChanged signal. Cells come from a row source callback unless a row has its own
 * stored cells; even then, any text not set locally is still read from the source. ShownCell
 * caches the last cell it built, so each mutation calls ForgetShownCell. Notifications can be
 * switched off for bulk changes, and SetNotify(true) then announces everything.
 */
#include "grid_cell_model.h"

#include "ui_colours.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

CGridCellModel::CGridCellModel(QObject* parent) : QAbstractTableModel(parent) {}

bool CGridCellModel::IsValidCell(int row, int column) const {
    // Grid coordinates include the fixed row and column, unlike rowCount and columnCount.
    return row >= 0 && row < GridRowCount() && column >= 0 && column < m_columns;
}

std::optional<GridCell> CGridCellModel::Cell(int row, int column) const {
    if (!IsValidCell(row, column))
        return std::nullopt;
    return ShownCell(row, column);
}

QString CGridCellModel::Text(int row, int column) const {
    return IsValidCell(row, column) ? ShownCell(row, column).text : QString();
}

GridCell CGridCellModel::SourceCell(int row, int column) const {
    // m_rows is indexed directly, so row must already be in range.
    return m_source ? m_source(row, m_rows[row].record, column) : GridCell();
}

QString CGridCellModel::SourceText(int row, int column) const {
    return m_source ? SourceCell(row, column).text : QString();
}

const GridCell& CGridCellModel::ShownCell(int row, int column) const {
    // The reference returned is the m_shown cache, valid only until the next ShownCell or
    // ForgetShownCell; repeated role lookups on one cell reuse it.
    if (row == m_shownRow && column == m_shownColumn)
        return m_shown;
    const Row& stored = m_rows[row];
    // A row without stored cells is read whole from the source; a stored row uses its own
    // formatting, and its own text only where ownText is set.
    if (stored.cells.empty()) {
        m_shown = SourceCell(row, column);
    } else {
        const StoredCell& cell = stored.cells[column];
        m_shown = cell.cell;
        if (!cell.ownText && m_source)
            m_shown.text = SourceText(row, column);
    }
    m_shownRow = row;
    m_shownColumn = column;
    return m_shown;
}

CGridCellModel::StoredCell& CGridCellModel::OwnCell(int row, int column) {
    Row& stored = m_rows[row];
    // The first local change copies every column of the row from the source. Texts are cleared
    // because ShownCell fetches them from the source while ownText is not set.
    if (stored.cells.empty()) {
        stored.cells.resize(m_columns);
        for (int c = 0; c < m_columns; ++c) {
            stored.cells[c].cell = SourceCell(row, c);
            stored.cells[c].cell.text.clear(); // still the source's
        }
    }
    // The caller is about to change the cell, so the cache is dropped before it could keep the old
    // value.
    ForgetShownCell();
    return stored.cells[column];
}

void CGridCellModel::SetRowSource(GridRowSource source) {
    m_source = std::move(source);
    ForgetShownCell();
}

void CGridCellModel::FillFromSource(int first, int count) {
    first = std::max(first, 0);
    const int last = std::min(first + count, GridRowCount());
    for (int row = first; row < last; ++row) {
        // Grid row first + i gets record i and loses its stored cells: first = 2 and count = 3
        // point rows 2-4 at records 0-2.
        m_rows[row].record = row - first;
        // Swapping with an empty vector frees the memory as well as the elements.
        std::vector<StoredCell>().swap(m_rows[row].cells);
    }
    ForgetShownCell();
    if (last > first && m_notify)
        SourceChanged(first, last - 1, 0, m_columns - 1);
}

int CGridCellModel::SourceRow(int row) const {
    return row >= 0 && row < GridRowCount() ? m_rows[row].record : -1;
}

bool CGridCellModel::HasOwnText(int row, int column) const {
    if (!IsValidCell(row, column) || m_rows[row].cells.empty())
        return false;
    return m_rows[row].cells[column].ownText;
}

void CGridCellModel::SourceChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    ForgetShownCell();
    if (!m_notify)
        return;
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, GridRowCount() - 1);
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, m_columns - 1);
    if (firstRow > lastRow || firstColumn > lastColumn)
        return;
    // Fixed cells are headers; the rest is one block of items.
    if (firstRow < m_fixedRows && std::max(firstColumn, m_fixedColumns) <= lastColumn)
        emit headerDataChanged(Qt::Horizontal,
                               std::max(firstColumn, m_fixedColumns) - m_fixedColumns,
                               lastColumn - m_fixedColumns);
    if (firstColumn < m_fixedColumns && std::max(firstRow, m_fixedRows) <= lastRow)
        emit headerDataChanged(Qt::Vertical, std::max(firstRow, m_fixedRows) - m_fixedRows,
                               lastRow - m_fixedRows);
    if (firstRow < m_fixedRows && firstColumn < m_fixedColumns)
        emit CornerChanged();
    // The item block starts past the fixed cells. With one fixed row and column, rows 0-3 and
    // columns 0-2 give horizontal sections 0-1, vertical sections 0-2, CornerChanged, and items
    // (0, 0) to (2, 1).
    const QModelIndex from =
        IndexOf(std::max(firstRow, m_fixedRows), std::max(firstColumn, m_fixedColumns));
    const QModelIndex to = IndexOf(lastRow, lastColumn);
    // Both ends are invalid when the range lies wholly inside fixed cells, and then no dataChanged
    // is sent.
    if (from.isValid() && to.isValid())
        emit dataChanged(from, to);
}

QModelIndex CGridCellModel::IndexOf(int row, int column) const {
    // Fixed cells have no item index; the view reaches them only through headerData.
    if (row < m_fixedRows || column < m_fixedColumns)
        return {};
    return index(row - m_fixedRows, column - m_fixedColumns);
}

void CGridCellModel::SetGridRowCount(int rows) {
    rows = std::max(rows, 0);
    const int oldItems = rowCount();
    const int newItems = std::max(rows - m_fixedRows, 0);
    // Header presence is compared before and after the resize, because growing from 0 rows creates
    // the horizontal header's source row.
    const int hadHeader = std::min(GridRowCount(), m_fixedRows);
    ForgetShownCell();
    if (newItems > oldItems) {
        // Only item rows are announced; the fixed row is not a model row.
        beginInsertRows({}, oldItems, newItems - 1);
        m_rows.resize(rows);
        endInsertRows();
    } else if (newItems < oldItems) {
        beginRemoveRows({}, newItems, oldItems - 1);
        m_rows.resize(rows);
        endRemoveRows();
    } else {
        m_rows.resize(rows);
    }
    if (hadHeader != std::min(rows, m_fixedRows) && columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void CGridCellModel::SetGridColumnCount(int columns) {
    columns = std::max(columns, 0);
    const int oldItems = columnCount();
    const int newItems = std::max(columns - m_fixedColumns, 0);
    // Every stored row is resized so it keeps one cell per column; rows still read from the source
    // stay empty.
    auto resizeAll = [&] {
        m_columns = columns;
        for (Row& row : m_rows)
            if (!row.cells.empty())
                row.cells.resize(columns);
        ForgetShownCell();
    };
    if (newItems > oldItems) {
        beginInsertColumns({}, oldItems, newItems - 1);
        resizeAll();
        endInsertColumns();
    } else if (newItems < oldItems) {
        beginRemoveColumns({}, newItems, oldItems - 1);
        resizeAll();
        endRemoveColumns();
    } else {
        resizeAll();
    }
}

void CGridCellModel::SetFixedRowCount(int rows) {
    beginResetModel();
    // At most one fixed row, matching the single horizontal header; changing it shifts every item
    // index, hence the full reset.
    m_fixedRows = std::clamp(rows, 0, 1);
    ForgetShownCell();
    endResetModel();
}

void CGridCellModel::SetFixedColumnCount(int columns) {
    beginResetModel();
    m_fixedColumns = std::clamp(columns, 0, 1);
    ForgetShownCell();
    endResetModel();
}

void CGridCellModel::InsertGridRow(int row) {
    row = std::clamp(row, 0, GridRowCount());
    ForgetShownCell();
    // A row inserted among the fixed rows changes the header row and shifts all items, so the
    // model is reset.
    if (row < m_fixedRows) {
        beginResetModel();
        m_rows.insert(m_rows.begin() + row, Row());
        endResetModel();
        return;
    }
    beginInsertRows({}, row - m_fixedRows, row - m_fixedRows);
    m_rows.insert(m_rows.begin() + row, Row());
    endInsertRows();
}

void CGridCellModel::RemoveGridRow(int row) {
    if (row < 0 || row >= GridRowCount())
        return;
    ForgetShownCell();
    // As with insertion, removing a fixed row resets the model.
    if (row < m_fixedRows) {
        beginResetModel();
        m_rows.erase(m_rows.begin() + row);
        endResetModel();
        return;
    }
    beginRemoveRows({}, row - m_fixedRows, row - m_fixedRows);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void CGridCellModel::SetNotify(bool notify) {
    if (m_notify == notify)
        return;
    m_notify = notify;
    ForgetShownCell();
    // Turning notification off only silences signals; turning it back on announces all items, both
    // headers and the corner, because changes made meanwhile went unreported.
    if (!notify)
        return;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    emit CornerChanged();
}

void CGridCellModel::CellChanged(int row, int column) {
    ForgetShownCell();
    if (!m_notify)
        return;
    const bool fixedRow = row < m_fixedRows;
    const bool fixedColumn = column < m_fixedColumns;
    // Where the cell lies decides the signal: the corner, one header section, or one item.
    if (fixedRow && fixedColumn) {
        emit CornerChanged();
    } else if (fixedRow) {
        emit headerDataChanged(Qt::Horizontal, column - m_fixedColumns, column - m_fixedColumns);
    } else if (fixedColumn) {
        emit headerDataChanged(Qt::Vertical, row - m_fixedRows, row - m_fixedRows);
    } else {
        const QModelIndex changed = IndexOf(row, column);
        emit dataChanged(changed, changed);
    }
}

int CGridCellModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(GridRowCount() - m_fixedRows, 0);
}

int CGridCellModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(m_columns - m_fixedColumns, 0);
}

QVariant CGridCellModel::CellData(const GridCell& cell, int role, bool fixed) const {
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.text;
    // The program's colours take their dark partners under a dark palette.
    // A cell that paints its own background also gets a text colour for it:
    // the palette's would be white on cream under a dark desktop theme.
    // Every text colour is then made to read on what it is drawn on.
    case Qt::ForegroundRole: {
        const bool dark = DarkSchemeActive();
        // The background the text sits on: the cell's own colour, else the button colour for a
        // header, else the grid default, each taken in the active scheme.
        const QColor back = cell.bkColour.isValid() ? SchemeColour(cell.bkColour, dark)
                            : fixed ? QGuiApplication::palette().color(QPalette::Button)
                                    : SchemeColour(m_defaultBk, dark);
        if (cell.fgColour.isValid())
            return LegibleOn(SchemeColour(cell.fgColour, dark), back);
        // A header cell with neither colour of its own returns no foreground, so the style's
        // header text colour is used.
        if (fixed && !cell.bkColour.isValid())
            return {};
        return ReadableTextOn(back);
    }
    case Qt::BackgroundRole:
        if (cell.bkColour.isValid())
            return SchemeColour(cell.bkColour);
        return fixed ? QVariant() : QVariant(SchemeColour(m_defaultBk));
    case Qt::FontRole:
        return cell.font ? QVariant(*cell.font) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(cell.format);
    case KindRole:
        return static_cast<int>(cell.kind);
    case TimeRole:
        return cell.time;
    case OptionsRole:
        return cell.options;
    default:
        return {};
    }
}

QVariant CGridCellModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The model index is mapped back to grid coordinates, which skips the fixed row and column.
    return CellData(ShownCell(GridRow(index), GridColumn(index)), role, false);
}

bool CGridCellModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    if (role == Qt::EditRole) {
        const QString text = value.toString();
        ChangeCell(GridRow(index), GridColumn(index), [&](GridCell& cell) { cell.text = text; });
    } else if (role == TimeRole) {
        const QDateTime time = value.toDateTime();
        ChangeCell(GridRow(index), GridColumn(index), [&](GridCell& cell) {
            cell.time = time;
            // A new time also rewrites the text in the date editor's "yyyy/MM/dd" form, so the
            // time of day is not shown.
            cell.text = time.toString(QStringLiteral("yyyy/MM/dd"));
        });
    } else {
        // Other roles are refused, and the view reads false as nothing written.
        return false;
    }
    return true;
}

QVariant CGridCellModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (m_fixedRows == 0 || GridRowCount() == 0 || section < 0 || section >= columnCount())
            return QAbstractTableModel::headerData(section, orientation, role);
        // Horizontal section s reads grid cell (0, s + fixed columns); vertical section s reads (s
        // + fixed rows, 0).
        return CellData(ShownCell(0, section + m_fixedColumns), role, true);
    }
    if (m_fixedColumns == 0 || m_columns == 0 || section < 0 || section >= rowCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return CellData(ShownCell(section + m_fixedRows, 0), role, true);
}

Qt::ItemFlags CGridCellModel::flags(const QModelIndex& index) const {
    if (!index.isValid() ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A cell whose state has the GVIS_READONLY bit can be selected but not edited.
    if (!(ShownCell(GridRow(index), GridColumn(index)).state & GVIS_READONLY))
        result |= Qt::ItemIsEditable;
    return result;
}
