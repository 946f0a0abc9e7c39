#pragma once
// What the seven journal pages share on top of the record-grid page: the
// current car's records of one journal, the cells of its columns' kinds
// (date pickers, numbers with units, remembered inputs), the column widths,
// the caption with the journal's totals and reminders completed by
// maintenance and repair entries. A page is built from the description of
// its journal; the refuel and accessory pages add their own derived cells
// and totals.

#include "database/loaded_journal.h"
#include "journal_layout.h"
#include "kit/record_grid_page.h"

class CJournalPage : public CRecordGridPage {
    Q_OBJECT
public:
    CJournalPage(IMainFrame& frame, const QString& title, const JournalLayout& layout,
                 QWidget* parent = nullptr);
    ~CJournalPage() override;

    const JournalLayout& Layout() const { return m_layout; }

    // Rebuilds the grid and loads the loaded car's records from the store.
    void RefreshPage() override;
    // Column widths for the grid's width and the page's OdometerMask bit.
    void LayoutColumns() override;

Q_SIGNALS:
    // "导出本页…" of the record menu: the loaded car's records of this
    // journal are to be written to a file.
    void ExportPageAsked(const QString& table);

protected:
    // Reloads when the current car is not the loaded one, or when the last
    // load could not read the store; true if it did.
    bool ReloadIfCarChanged();
    // Reads what the page needs of the loaded car besides its records,
    // before they are listed; false when the store could not be read.
    virtual bool ReadCarDetails() { return true; }
    // Empties the grid and makes rows for the loaded records.
    void BuildTable();
    // The record rows show the loaded records; then the totals of all rows.
    void LoadRecords();
    // What the cell's text reads as a number (ExtractNumber), taken from the
    // loaded record while the cell still shows it, without making its text.
    double CellNumber(int row, int column) const;
    // The text of a computed cell of a row filled from record `record`
    // (-1 for rows added since the load).
    virtual QString ComputedText(int row, int record, int column) const;
    const CLoadedJournal& LoadedRecords() const { return m_records; }
    // The fields of the journal totals block and the caption, from values
    // in the order of the layout's totals.
    void PublishTotals(const std::vector<double>& values);

    // Updates cells that follow the edited one (after its own normalising).
    virtual void UpdateDependentCells(int row, int column);
    // Recomputes the totals after a change of one cell, or of all rows.
    virtual void UpdateTotals(int row, int column, bool allRows);
    // After the records filled the grid: the totals of all rows.
    virtual void RecordsLoaded();
    // After the grid row of a deleted record was removed.
    virtual void RowDeleted(int row);
    // Whether a stored change of the column changes the totals.
    virtual bool TotalsFollowEdit(int column) const;
    // Stores one field of a record; a page that stores the fields it worked
    // out with the typed one calls it for each.
    bool UpdateField(const QString& recId, int column, const QString& text) override;

private:
    // Showing the page reloads only when the car changed (ReloadIfCarChanged).
    void LoadOnShow() override;
    QString ColumnHeader(int column) const override;
    // The layout's history column offers and remembers inputs of its class.
    std::optional<int> InputHistoryClass(int column) const override;
    void PrepareRow(int row, const QDateTime& now);
    void PrepareNewRecordRow(int row) override;
    // A cell of a row filled from the loaded records, made when it is asked for.
    GridCell RecordCell(int row, int record, int column) const;
    // The other way: the record of the new-record row, a field of a record.
    InsertResult InsertRecord(int row, const QString& recId) override;
    bool OdometerShown() const;

    // Date cells open on their day, numbers bare.
    void BeginCellEdit(int row, int column) override;
    QString NormaliseCell(int row, int column) override;
    // Also the cells that follow the edited one.
    void RestoreEditStart(int row, int column) override;
    // The totals; completed reminders; a changed date moves the row into
    // date order.
    void RecordStored(int row, int column, bool newRecord) override;
    // A maintenance or repair entry whose content names a reminder of the
    // car completes it, once the entry or its content was stored.
    void CompleteNamedReminders(int row, int column, bool newRecord);
    void SelectRowByRecID(const QString& recId);
    // RowDeleted, then the totals of all rows.
    void RecordDeleted(int row) override;
    // "删除记录" and "导出本页…".
    void AddRecordActions(QMenu& menu) override;

    const JournalLayout& m_layout;
    // The records of the last load; the grid's record rows show them until
    // their cells are changed.
    CLoadedJournal m_records;
    QDateTime m_loadedAt; // the date cells' time value, as of the last load
    bool m_built = false;
    bool m_carRead = false; // the current car could be asked for
};
