#pragma once
// The grid of every table on screen: a table view over one cell table of
// ours. Cells are addressed by row and column from 0 with the fixed cells
// included (row 0 is the header when there is a fixed row, column 0 the row
// labels when there is a fixed column); the fixed row and column stay in
// place while the rest scrolls. The grid only shows and edits cell text;
// the owning page gives it meaning through the begin-edit and end-edit
// signals.

#include "grid_cell_model.h"

#include <QBasicTimer>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <functional>

class CGridCellDelegate;

// A cell address; row -1 when there is none.
struct CCellID {
    int row = -1;
    int col = -1;
    bool IsValid() const { return row >= 0 && col >= 0; }
};

// A selected block; with nothing selected minRow exceeds maxRow.
struct CCellRange {
    int minRow = 0;
    int minCol = 0;
    int maxRow = -1;
    int maxCol = -1;
    bool IsValid() const { return minRow <= maxRow && minCol <= maxCol; }
};

class CGridCtrl : public QTableView {
    Q_OBJECT
public:
    explicit CGridCtrl(QWidget* parent = nullptr);

    // Editable, whole-row single selection, no sorting, no drag and drop,
    // no resizing by the user, light yellow cells, one fixed row and column.
    void StandardSetup();

    // Structure
    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    int GetRowCount() const { return m_model->GridRowCount(); }
    int GetColumnCount() const { return m_model->GridColumnCount(); }
    void SetFixedRowCount(int rows);       // 0 or 1
    void SetFixedColumnCount(int columns); // 0 or 1
    int GetFixedRowCount() const { return m_model->FixedRowCount(); }
    int GetFixedColumnCount() const { return m_model->FixedColumnCount(); }
    // Appends a row whose fixed cell (column 0) shows label; returns its row.
    int InsertRow(const QString& label);
    void DeleteRow(int row);
    // Width 0 hides the column.
    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    // The width the columns, the label column among them, can share: inside
    // the frame, less the vertical scroll bar, which is reserved whether or
    // not it shows, so that rows coming and going never change the widths.
    int ColumnArea() const;
    void SetRowHeight(int row, int height);
    // Characters an editor of the column accepts; 0 means no limit.
    void SetColumnMaxLength(int column, int length);

    // Cells ("" / defaults outside the table)
    void SetItemText(int row, int column, const QString& text);
    void SetItemText(int row, int column, const QString& text, Qt::Alignment format);
    QString GetItemText(int row, int column) const;
    void SetItemState(int row, int column, unsigned state);
    unsigned GetItemState(int row, int column) const;
    void SetItemFgColour(int row, int column, const QColor& colour);
    void SetItemBkColour(int row, int column, const QColor& colour);
    void SetItemFont(int row, int column, const QFont& font);
    void SetItemFormat(int row, int column, Qt::Alignment format);
    QColor GetItemFgColour(int row, int column) const;
    void SetDefaultCellBkColour(const QColor& colour);

    // Cell kinds
    void SetCellType(int row, int column, GridCellKind kind);
    GridCellKind GetCellType(int row, int column) const;
    // DateTime cells: the time value; the text becomes "YYYY/MM/DD".
    void SetItemTime(int row, int column, const QDateTime& time);
    QDateTime GetItemTime(int row, int column) const;
    // Combo cells: the drop-down list.
    void SetItemOptions(int row, int column, const QStringList& options);

    // While false, cell changes are not painted one by one; true repaints
    // the whole table once. Use around bulk fills.
    void SetRedraw(bool allow);

    // Selection
    CCellRange GetSelectedCellRange() const;
    // Selects the row from column 0 to the last column.
    void SelectRow(int row);
    // The cell under a point in grid coordinates, fixed cells included.
    CCellID HitTest(const QPoint& point) const;

    // Asked before an editor would open on a cell; when it answers false the
    // cell stays closed and neither BeginEdit nor EndEdit is sent.
    void SetEditCheck(std::function<bool(int row, int column)> mayEdit);
    // Starts editing a cell as a click would (tests and keyboard use).
    bool EditCell(int row, int column);
    // The editor open on a cell, or nullptr.
    QWidget* ActiveEditor() const;
    CCellID EditingCell() const { return m_editing; }
    // Closes an open editor, discarding what was typed (EditCancelled is sent).
    void CancelEdit();

    CGridCellModel& Model() { return *m_model; }
    const CGridCellModel& Model() const { return *m_model; }

signals:
    // Before the editor opens: the owner may still rewrite the cell.
    void BeginEdit(int row, int column);
    // After the editor closed: the cell holds the new text.
    void EndEdit(int row, int column);
    // After the editor closed without taking what was typed (Escape): the
    // owner puts back what the cell held before the edit began.
    void EditCancelled(int row, int column);
    // A context menu was asked at a point (grid coordinates) of the grid.
    void ContextMenuAsked(const QPoint& gridPoint, const QPoint& globalPoint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Typed keys edit cells; they never search for a row.
    void keyboardSearch(const QString& search) override;

private:
    void ApplyFixedCounts();
    void SetFixedWidth(int width);
    // Draws the cell where the fixed row and column meet as a header section.
    void PaintCorner();

    CGridCellModel* m_model;
    CGridCellDelegate* m_delegate;
    std::function<bool(int, int)> m_mayEdit;
    CCellID m_editing;
    QPointer<QWidget> m_editor;
    QWidget* m_corner = nullptr; // the table's corner button
    int m_fixedColumnWidth = 50;
    QDateTime m_lastTime;
    QString m_lastTimeText;
    // A click on a selected cell opens its editor once no double click can
    // follow; a key typed meanwhile opens it at once. Either way the editor
    // opens on the clicked cell.
    QBasicTimer m_clickEdit;
    QPersistentModelIndex m_clickEditCell;
    QPersistentModelIndex m_pressedCell;
    bool m_pressedSelected = false;
    bool m_doubleClicked = false;
};
