#pragma once
// The cell table behind CGridCtrl: text, kind, read-only state, colours, font
// and alignment of every cell. Cells are addressed as the grid addresses them
// (row and column from 0, fixed cells included); the fixed header row and
// column are offered to the view as header data, the other cells as items.
//
// Rows filled in bulk from an owner's records keep no cells of their own: each
// holds the number of its record, and the owner's row source makes a cell
// when it is asked for (the rows on screen, a read of the cell), so a table of
// 100,000 records costs the rows shown. A row gets cells of its own when one
// of them is changed; a cell whose text was never set to something else keeps
// taking its text from the source, so derived texts follow the owner's data.

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QStringList>
#include <functional>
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

// Makes the cell of a grid row for its record number (-1 for a row that was
// not filled from records).
using GridRowSource = std::function<GridCell(int row, int record, int column)>;

class CGridCellModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The cell kind and options, readable by the delegate through the index.
    static constexpr int KindRole = Qt::UserRole + 1;
    static constexpr int TimeRole = Qt::UserRole + 2;
    static constexpr int OptionsRole = Qt::UserRole + 3;

    explicit CGridCellModel(QObject* parent = nullptr);

    // Whole-grid dimensions, fixed cells included.
    int GridRowCount() const { return static_cast<int>(m_rows.size()); }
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
    // Nothing outside the table.
    std::optional<GridCell> Cell(int row, int column) const;
    // "" outside the table.
    QString Text(int row, int column) const;
    // Changes one cell through the given function and tells the views,
    // unless painting is held back (SetNotify(false)).
    template <typename Change> void ChangeCell(int row, int column, Change change) {
        if (!IsValidCell(row, column))
            return;
        StoredCell& stored = OwnCell(row, column);
        // A text equal to the source's is the source's again.
        const QString derived = SourceText(row, column);
        if (!stored.ownText)
            stored.cell.text = derived;
        change(stored.cell);
        stored.ownText = stored.cell.text != derived;
        if (!stored.ownText)
            stored.cell.text.clear();
        CellChanged(row, column);
    }

    // The source of rows filled from records; set once by the owner.
    void SetRowSource(GridRowSource source);
    // Rows first .. first + count - 1 become the rows of records 0 .. count - 1,
    // dropping their own cells.
    void FillFromSource(int first, int count);
    // The record number of a row, -1 when it has none.
    int SourceRow(int row) const;
    // Whether the cell's text was set rather than taken from the source.
    bool HasOwnText(int row, int column) const;
    // The source's data behind a block of cells changed: the views repaint them.
    void SourceChanged(int firstRow, int lastRow, int firstColumn, int lastColumn);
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
    struct StoredCell {
        GridCell cell;
        bool ownText = false; // else the text comes from the source
    };
    // A row has cells of its own only once one of them was changed.
    struct Row {
        int record = -1;
        std::vector<StoredCell> cells;
    };

    void CellChanged(int row, int column);
    QVariant CellData(const GridCell& cell, int role, bool fixed) const;
    GridCell SourceCell(int row, int column) const;
    QString SourceText(int row, int column) const;
    // The cell of a row of its own, made from the source on first change.
    StoredCell& OwnCell(int row, int column);
    // The cell as shown, from the row's cells and the source; the last one
    // asked is kept, as a view asks for one cell's data role by role.
    const GridCell& ShownCell(int row, int column) const;
    void ForgetShownCell() const { m_shownRow = -1; }

    std::vector<Row> m_rows;
    GridRowSource m_source;
    mutable int m_shownRow = -1;
    mutable int m_shownColumn = -1;
    mutable GridCell m_shown;
    int m_columns = 0;
    int m_fixedRows = 0;
    int m_fixedColumns = 0;
    bool m_notify = true;
    QColor m_defaultBk{255, 255, 255};
};
