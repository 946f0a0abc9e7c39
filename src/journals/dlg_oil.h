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
    // Rereads the tank volume and gauge scale first.
    void RefreshPage() override;
    const RefuelTank& Tank() const { return m_tank; }

protected:
    void UpdateDependentCells(int row, int column) override;
    void UpdateTotals(int row, int column, bool allRows) override;
    bool TotalsFollowEdit(int column) const override;

private:
    // The derived cells and totals after a change of one cell, or of all rows.
    void UpdateRefuelEstimates(int row, int column, bool allRows);

    RefuelTank m_tank;
};
