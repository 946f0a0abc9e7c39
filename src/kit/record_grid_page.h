#pragma once
// Base of the pages that show the current car's records of one table in a
// grid, one record a row under the header row, with an empty new-record row
// at the bottom: the journal pages and the reminders page. It owns their
// edit cycle (whether an edit may begin, the remembered inputs of a history
// column, storing every changed cell at once, a new record from the
// new-record row with a fresh one under it, putting a cell back when what
// was typed is refused, cancelled or cannot be stored), deleting the
// selected record after asking, the record menu, F5 and Delete, and their
// messages. A page supplies how its rows and records map onto each other
// and what follows a stored change.

#include "database/car_database.h"
#include "grid_dialog.h"

#include <functional>
#include <optional>

class QMenu;

class CRecordGridPage : public CGridDialog {
    Q_OBJECT
public:
    // table: the store's table of the records; recIdColumn: the hidden
    // column with their identifiers; unreadRefusal: why no edit begins while
    // the loaded car's records could not be read.
    CRecordGridPage(IMainFrame& frame, const QString& title, const QString& table, int recIdColumn,
                    const QString& unreadRefusal, QWidget* parent = nullptr);

    // The car whose records the page shows; every edit is stored for it.
    const QString& LoadedCar() const { return m_loadedCar; }
    // Shown: loads (LoadOnShow) and lays out the columns.
    void OnPageActivate(bool shown) override;
    // Rebuilds the grid and loads the records from the store.
    virtual void RefreshPage() = 0;
    // RefreshPage for the user (F5, the menu): a failed load is told once.
    void RefreshForUser();
    // Deletes the selected record after the user confirmed it.
    void DeleteSelectedRecord();
    // Column widths for the grid's width.
    virtual void LayoutColumns() = 0;

protected:
    // The text format of the cells the pages write.
    static constexpr Qt::Alignment kCellFormat = Qt::AlignLeft | Qt::AlignVCenter;
    // The label of record row `row`.
    static QString RecordLabel(int row);

    int NewRecordRow() const { return Grid().GetRowCount() - 1; }
    // Drops the old rows with their cell kinds and states: the header row,
    // then `records` empty record rows and the new-record row.
    void ResetRows(int records);
    // The row's label, with " *" on the new-record row.
    void LabelRow(int row);
    // The single selected record row; -1 when there is none (saying so when
    // asked and the new-record row is selected).
    int SelectedRecordRow(bool sayWhenNone);
    // What the edited cell showed when its edit began.
    const QString& EditStartText() const { return m_editStartText; }
    // One message for an action whose writes failed: what was not saved
    // (e.g. "修改没有保存"), why, and what follows for the user, then the
    // engine's warning once.
    void ReportStoreFailure(CHeldFailures& failures, const QString& whatNotSaved,
                            const QString& after = QStringLiteral("数据库中的记录没有改变！"));

    // What a page supplies. What showing the page loads: everything again
    // unless a page knows better.
    virtual void LoadOnShow() { RefreshPage(); }
    virtual QString ColumnHeader(int column) const = 0;
    // The class of the inputs a column remembers and offers in a list, if it does.
    virtual std::optional<int> InputHistoryClass(int column) const = 0;
    // Before the editor opens on a cell without a list: what it edits.
    virtual void BeginCellEdit(int row, int column) = 0;
    // Shows the edited cell as it will be stored; the reason, when what was
    // typed cannot be stored, else an empty text.
    virtual QString NormaliseCell(int row, int column) = 0;
    // Puts back the cell's text from before the edit, and what follows from it.
    virtual void RestoreEditStart(int row, int column) = 0;
    // Stores the new-record row as a record with identifier recId.
    virtual InsertResult InsertRecord(int row, const QString& recId) = 0;
    // Stores the text of one cell into its record; false when nothing could be stored.
    virtual bool UpdateField(const QString& recId, int column, const QString& text) = 0;
    // The cells of the new-record row appended after a new record was stored.
    virtual void PrepareNewRecordRow(int row) = 0;
    // After a changed cell was stored, for a new record or into one.
    virtual void RecordStored(int row, int column, bool newRecord) = 0;
    // After the grid row of a deleted record was removed.
    virtual void RecordDeleted(int row) = 0;
    // The record menu's entries after "刷新" and a separator: "删除记录"
    // (AddDeleteAction) and a page's own.
    virtual void AddRecordActions(QMenu& menu);
    void AddDeleteAction(QMenu& menu);
    // An entry that acts on the record under the pointer (selected when the
    // menu opens); greyed where there is none.
    void AddRowAction(QMenu& menu, const QString& text, const std::function<void()>& act);

    // Runs a load; when it could not read the records, says so once and
    // marks the caption.
    void LoadTellingFailure(const std::function<void()>& load);

    void OnGridPlaced() override;
    bool OnDeleteKey() override;
    bool OnRefreshKey() override;

    // Set by the page's loads.
    QString m_loadedCar;
    bool m_loadComplete = false; // the loaded car's records could be read

private:
    // Whether an edit may begin: only on the records of a car the page has
    // loaded completely, which is also the car every edit is stored for.
    bool MayEdit();
    void OnBeginEdit(int row, int column);
    void OnEndEdit(int row, int column);
    void OnEditCancelled(int row, int column);
    // Stores an edited cell: a new record from the new-record row, or the
    // field into its record; says once what failed.
    void StoreEdit(int row, int column, std::optional<int> historyClass);
    InsertResult StoreNewRecord(int row);
    bool StoreField(int row, int column);
    bool RememberInput(int row, int column, int historyClass);
    void AppendNewRecordRow();
    void ShowRecordMenu(const QPoint& gridPoint, const QPoint& globalPoint);
    // An error message with an OK button.
    void Prompt(const QString& text);

    const QString m_table;
    const int m_recIdColumn;
    const QString m_unreadRefusal;
    QString m_editStartText;
    // The refusal of edits after a failed load was shown; not again until
    // the next load.
    bool m_refusalShown = false;
    // The new-record row holds what was typed but could not be stored; Enter
    // in it stores it again.
    bool m_newRowUnsaved = false;
};
