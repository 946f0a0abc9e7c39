#pragma once
// What the seven journal pages share: the grid of the current car's records
// of one journal with an empty new-record row at the bottom, storing every
// changed cell at once, remembered inputs, deleting, refreshing, the column
// widths and the caption with the journal's totals. A page is built from
// the description of its journal; the refuel and accessory pages add their
// own derived cells and totals.

#include "database/loaded_journal.h"
#include "journal_layout.h"
#include "kit/grid_dialog.h"
#include "platform/prompt.h"

class CJournalPage : public CGridDialog {
    Q_OBJECT
public:
    CJournalPage(IMainFrame& frame, const QString& title, const JournalLayout& layout,
                 QWidget* parent = nullptr);
    ~CJournalPage() override;

    const JournalLayout& Layout() const { return m_layout; }
    const QString& LoadedCar() const { return m_loadedCar; }

    void OnPageActivate(bool shown) override;
    // Rebuilds the grid and loads the loaded car's records from the store.
    virtual void RefreshPage();
    // Deletes the selected record after the user confirmed it.
    void DeleteSelectedRecord();
    // Column widths for the grid's width and the page's OdometerMask bit.
    void LayoutColumns();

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
    int NewRecordRow() const { return Grid().GetRowCount() - 1; }
    bool IsRecordRow(int row) const { return row >= 1 && row < NewRecordRow(); }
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

    void OnGridPlaced() override;
    bool OnDeleteKey() override;
    bool OnRefreshKey() override;

private:
    // Whether an edit may begin: only on the records of a car the page has
    // loaded completely, which is also the car every edit is stored for.
    bool MayEdit();
    void OnBeginEdit(int row, int column);
    void OnEndEdit(int row, int column);
    void OnEditCancelled(int row, int column);
    // Shows the edited cell as it will be stored; the reason, when what was
    // typed cannot be stored, else an empty text.
    QString NormaliseCell(int row, int column);
    // Puts back the cell's text from before the edit, and its dependants.
    void RestoreEditStart(int row, int column);
    bool StoreNewRecord(int row);
    bool StoreField(int row, int column);
    void RememberInput(int row, int column);
    // A maintenance or repair entry whose content names a reminder of the
    // car completes it, once the entry or its content was stored.
    void CompleteNamedReminders(int row, int column, bool newRecord);
    void ReportStoreFailure();
    void AppendNewRecordRow();
    void PrepareRow(int row, const QDateTime& now);
    // A cell of a row filled from the loaded records, made when it is asked for.
    GridCell RecordCell(int row, int record, int column) const;
    void SelectRowByRecID(const QString& recId);
    void ShowRecordMenu(const QPoint& gridPoint, const QPoint& globalPoint);
    bool OdometerShown() const;
    void Prompt(const QString& text, PromptIcon icon);

    const JournalLayout& m_layout;
    QString m_loadedCar;
    // The records of the last load; the grid's record rows show them until
    // their cells are changed.
    CLoadedJournal m_records;
    QDateTime m_loadedAt; // the date cells' time value, as of the last load
    bool m_built = false;
    bool m_carRead = false;      // the current car could be asked for
    bool m_loadComplete = false; // the loaded car's records could be read
    QString m_editStartText;
};
