/*
 * Holds a rows-by-columns grid of GridCell values and offers it to Qt views as a table model. The
 * fixed first row and column become header data, and the other cells become items shifted by the
 * fixed counts. The grid-coordinate methods wrap each structural change in the matching begin/end
 * calls. They fall back to a model reset when the fixed region itself shifts. Cell changes go
 * through CellChanged, which picks a corner, header or data signal and stays silent while
 * notification is off. Views read through data and headerData, which share CellData, and write
 * back only text or time through setData.
 */
#include "grid_cell_model.h"

#include <algorithm>

CGridCellModel::CGridCellModel(QObject* parent) : QAbstractTableModel(parent) {}

bool CGridCellModel::IsValidCell(int row, int column) const {
    // Checks whole-grid coordinates, fixed cells included, so it compares with m_columns rather
    // than columnCount(), which leaves out fixed columns.
    return row >= 0 && row < GridRowCount() && column >= 0 && column < m_columns;
}

const GridCell* CGridCellModel::Cell(int row, int column) const {
    return IsValidCell(row, column) ? &m_cells[row][column] : nullptr;
}

QModelIndex CGridCellModel::IndexOf(int row, int column) const {
    // Fixed cells have no item index. With one fixed row and column, grid (0, 3) gives an invalid
    // index and grid (2, 3) gives item (1, 2).
    if (row < m_fixedRows || column < m_fixedColumns)
        return {};
    return index(row - m_fixedRows, column - m_fixedColumns);
}

void CGridCellModel::SetGridRowCount(int rows) {
    // Example with one fixed row: going from 5 grid rows to 3 gives oldItems 4 and newItems 2, so
    // item rows 2 and 3 are removed. The header row stays, so no header signal is sent.
    rows = std::max(rows, 0);
    const int oldItems = rowCount();
    const int newItems = std::max(rows - m_fixedRows, 0);
    // Records whether the header row existed before. Going from 1 grid row to 0 changes no item
    // count but removes the header, which the check at the end reports.
    const int hadHeader = std::min(GridRowCount(), m_fixedRows);
    if (newItems > oldItems) {
        beginInsertRows({}, oldItems, newItems - 1);
        m_cells.resize(rows, std::vector<GridCell>(m_columns));
        endInsertRows();
    } else if (newItems < oldItems) {
        beginRemoveRows({}, newItems, oldItems - 1);
        m_cells.resize(rows);
        endRemoveRows();
    } else {
        m_cells.resize(rows, std::vector<GridCell>(m_columns));
    }
    if (hadHeader != std::min(rows, m_fixedRows) && columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void CGridCellModel::SetGridColumnCount(int columns) {
    columns = std::max(columns, 0);
    const int oldItems = columnCount();
    const int newItems = std::max(columns - m_fixedColumns, 0);
    // m_columns and every row vector change together, inside the begin/end pair, so each row keeps
    // exactly m_columns cells.
    auto resizeAll = [&] {
        m_columns = columns;
        for (auto& row : m_cells)
            row.resize(columns);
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
    // Only 0 or 1 fixed rows are kept. Changing the count shifts every item index, which is why
    // the model resets instead of sending insert or remove signals.
    m_fixedRows = std::clamp(rows, 0, 1);
    endResetModel();
}

void CGridCellModel::SetFixedColumnCount(int columns) {
    beginResetModel();
    m_fixedColumns = std::clamp(columns, 0, 1);
    endResetModel();
}

void CGridCellModel::InsertGridRow(int row) {
    row = std::clamp(row, 0, GridRowCount());
    // Inserting at or above the header row (row 0 with one fixed row) pushes the old header into
    // the items. No insert signal can describe that, so the model resets.
    if (row < m_fixedRows) {
        beginResetModel();
        m_cells.insert(m_cells.begin() + row, std::vector<GridCell>(m_columns));
        endResetModel();
        return;
    }
    // Grid row r becomes item row r minus the fixed rows. Because row was clamped, appending at
    // GridRowCount() is allowed.
    beginInsertRows({}, row - m_fixedRows, row - m_fixedRows);
    m_cells.insert(m_cells.begin() + row, std::vector<GridCell>(m_columns));
    endInsertRows();
}

void CGridCellModel::RemoveGridRow(int row) {
    if (row < 0 || row >= GridRowCount())
        return;
    if (row < m_fixedRows) {
        beginResetModel();
        m_cells.erase(m_cells.begin() + row);
        endResetModel();
        return;
    }
    beginRemoveRows({}, row - m_fixedRows, row - m_fixedRows);
    m_cells.erase(m_cells.begin() + row);
    endRemoveRows();
}

void CGridCellModel::SetNotify(bool notify) {
    if (m_notify == notify)
        return;
    m_notify = notify;
    if (!notify)
        return;
    // Changes made while notification was off were dropped, so turning it back on announces all
    // items, both headers and the corner together.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    emit CornerChanged();
}

void CGridCellModel::CellChanged(int row, int column) {
    if (!m_notify)
        return;
    // Example with one fixed row and column: (0,0) is the corner, (0,3) is horizontal header
    // section 2, (4,0) is vertical header section 3, and (4,3) is item (3,2).
    const bool fixedRow = row < m_fixedRows;
    const bool fixedColumn = column < m_fixedColumns;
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
    // Item rows leave out the fixed row. The max keeps a grid that has only its fixed row, or
    // nothing, at 0 rather than -1.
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
    case Qt::ForegroundRole:
        return cell.fgColour.isValid() ? QVariant(cell.fgColour) : QVariant();
    case Qt::BackgroundRole:
        if (cell.bkColour.isValid())
            return cell.bkColour;
        // Header cells without their own background keep the view's header look, while item cells
        // get m_defaultBk.
        return fixed ? QVariant() : QVariant(m_defaultBk);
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
    return CellData(m_cells[GridRow(index)][GridColumn(index)], role, false);
}

bool CGridCellModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    GridCell& cell = m_cells[GridRow(index)][GridColumn(index)];
    if (role == Qt::EditRole) {
        cell.text = value.toString();
    } else if (role == TimeRole) {
        // A time edit also rewrites the text, so the shown text matches the new time in yyyy/MM/dd
        // form. Every other role is refused.
        cell.time = value.toDateTime();
        cell.text = cell.time.toString(QStringLiteral("yyyy/MM/dd"));
    } else {
        return false;
    }
    CellChanged(GridRow(index), GridColumn(index));
    return true;
}

QVariant CGridCellModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        // Without a fixed row or any grid rows, horizontal headers fall back to the base class's
        // numbering.
        if (m_fixedRows == 0 || GridRowCount() == 0 || section < 0 || section >= columnCount())
            return QAbstractTableModel::headerData(section, orientation, role);
        // Horizontal section s is header cell (0, s + fixed columns). Vertical section s is label
        // cell (s + fixed rows, 0).
        return CellData(m_cells[0][section + m_fixedColumns], role, true);
    }
    if (m_fixedColumns == 0 || section < 0 || section >= rowCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return CellData(m_cells[section + m_fixedRows][0], role, true);
}

Qt::ItemFlags CGridCellModel::flags(const QModelIndex& index) const {
    if (!index.isValid() ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Read-only cells stay selectable but lose the editable flag, so the view opens no editor on
    // them.
    if (!(m_cells[GridRow(index)][GridColumn(index)].state & GVIS_READONLY))
        result |= Qt::ItemIsEditable;
    return result;
}
