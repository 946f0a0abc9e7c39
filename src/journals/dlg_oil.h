#pragma once
// The journal page of table Refuel. Beyond the common journal page it shows
// the litres bought, estimates of fuel use per 100 km and of fuel cost per
// km for every refuelling, and totals of litres and money; the estimates
// need the car profile's tank volume and gauge scale.

#include "journal_page.h"
#include "refuel_estimates.h"

class CDlgOil : public CJournalPage {
    Q_OBJECT
public:
    explicit CDlgOil(IMainFrame& frame, QWidget* parent = nullptr);

    // Unlike the other journals, activation leaves the column widths alone.
    void OnPageActivate(bool shown) override;
    const RefuelTank& Tank() const { return m_tank; }

protected:
    // Rereads the tank volume and gauge scale before the records load.
    bool ReadCarDetails() override;
    void UpdateDependentCells(int row, int column) override;
    void UpdateTotals(int row, int column, bool allRows) override;
    bool TotalsFollowEdit(int column) const override;
    // The estimates of a fresh load come from the loaded numbers as the
    // cells show them, without reading every cell back.
    void RecordsLoaded() override;
    void RowDeleted(int row) override;
    QString ComputedText(int row, int record, int column) const override;

private:
    // The derived cells and totals after a change of one cell, or of all rows.
    void UpdateRefuelEstimates(int row, int column, bool allRows);
    // Shows the figures of rows first .. last - 1 and, when asked, the totals.
    void ShowEstimates(const std::vector<RefuelRowValues>& values, int first, int last,
                       bool quantities, bool fuelUse, bool cost, bool totals);
    // Makes room for the figures of grid rows 1 .. row.
    void CoverRow(int row);
    void ShowFigure(int row, int column);

    RefuelTank m_tank;
    // What the computed cells of grid row i + 1 show: nothing until a
    // figure was worked out for them (kNotWorkedOut), else a number or
    // "--". Their texts are made when the rows are shown.
    std::vector<RefuelFigure> m_quantity, m_fuelUse, m_cost;
    // The numbers of the record rows as their cells read, kept up to date
    // edit by edit, so totals and estimates need not read every cell.
    std::vector<RefuelRowValues> m_values;
};
