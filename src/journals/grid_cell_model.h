#pragma once
// The cell table behind CGridCtrl: text, kind, read-only state, colours, font
// and alignment of every cell. Cells are addressed as the grid addresses them
// (row and column from 0, fixed cells included); the fixed header row and
// column are offered to the view as header data, the other cells as items.

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QStringList>
#include <optional>
#include <vector>

enum class GridCellKind {
    Text,     // plain text, edited in a line edit
    DateTime, // a time value shown as "YYYY/MM/DD", edited with a date picker
    Combo     // editable drop-down of option strings; typed text is accepted
};

// State flags of a cell.
enum GridItemState : unsigned {
    GVIS_NONE = 0,
    GVIS_READONLY = 0x1,
};

struct GridCell {
    QString text;
    GridCellKind kind = GridCellKind::Text;
    unsigned state = GVIS_NONE;
    QColor fgColour; // invalid: the grid's default
    QColor bkColour; // invalid: the grid's default
    Qt::Alignment format = Qt::AlignLeft | Qt::AlignVCenter;
    std::optional<QFont> font;
    QDateTime time;      // DateTime cells
    QStringList options; // Combo cells
};

class CGridCellModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The cell kind and options, readable by the delegate through the index.
    static constexpr int KindRole = Qt::UserRole + 1;
    static constexpr int TimeRole = Qt::UserRole + 2;
    static constexpr int OptionsRole = Qt::UserRole + 3;

    explicit CGridCellModel(QObject* parent = nullptr);

    // Whole-grid dimensions, fixed cells included.
    int GridRowCount() const { return static_cast<int>(m_cells.size()); }
    int GridColumnCount() const { return m_columns; }
    int FixedRowCount() const { return m_fixedRows; }
    int FixedColumnCount() const { return m_fixedColumns; }
    void SetGridRowCount(int rows);
    void SetGridColumnCount(int columns);
    // 0 or 1: a fixed row is the header, a fixed column the row labels.
    void SetFixedRowCount(int rows);
    void SetFixedColumnCount(int columns);
    void InsertGridRow(int row);
    void RemoveGridRow(int row);

    bool IsValidCell(int row, int column) const;
    // nullptr outside the table.
    const GridCell* Cell(int row, int column) const;
    // Changes one cell through the given function and tells the views,
    // unless painting is held back (SetNotify(false)).
    template <typename Change> void ChangeCell(int row, int column, Change change) {
        if (!IsValidCell(row, column))
            return;
        change(m_cells[row][column]);
        CellChanged(row, column);
    }
    // While false, cell changes are not announced; turning it back on
    // announces every cell at once. Bulk fills use it.
    void SetNotify(bool notify);

    void SetDefaultBkColour(const QColor& colour) { m_defaultBk = colour; }
    const QColor& DefaultBkColour() const { return m_defaultBk; }

    // The grid cell behind a view index.
    int GridRow(const QModelIndex& index) const { return index.row() + m_fixedRows; }
    int GridColumn(const QModelIndex& index) const { return index.column() + m_fixedColumns; }
    QModelIndex IndexOf(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The cell where the fixed row and column meet changed; a view shows it
    // in its corner, outside the headers.
    void CornerChanged();

private:
    void CellChanged(int row, int column);
    QVariant CellData(const GridCell& cell, int role, bool fixed) const;

    std::vector<std::vector<GridCell>> m_cells;
    int m_columns = 0;
    int m_fixedRows = 0;
    int m_fixedColumns = 0;
    bool m_notify = true;
    QColor m_defaultBk{255, 255, 255};
};
