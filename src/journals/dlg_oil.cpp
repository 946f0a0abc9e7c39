#include "dlg_oil.h"

#include "database/text_helpers.h"
#include "shell/main_frame_interface.h"

#include <algorithm>

namespace RC = RefuelColumn;

CDlgOil::CDlgOil(IMainFrame& frame, QWidget* parent)
    : CJournalPage(frame, QStringLiteral("加油记录"), RefuelLayout(), parent) {}

void CDlgOil::OnPageActivate(bool shown) {
    if (shown)
        ReloadIfCarChanged();
}

void CDlgOil::RefreshPage() {
    CARPROPERTY property;
    m_frame.Database().LoadCarProperty(LoadedCar(), property);
    m_tank.volume = property.FuelVolume;
    m_tank.scale = std::max(property.MeterRules, 1.0);
    CJournalPage::RefreshPage();
}

void CDlgOil::UpdateDependentCells(int row, int column) {
    if (column != RC::Amount && column != RC::Price)
        return;
    CGridCtrl& grid = Grid();
    const QString amount = grid.GetItemText(row, RC::Amount);
    const QString price = grid.GetItemText(row, RC::Price);
    if (!amount.isEmpty() && !price.isEmpty())
        grid.SetItemText(row, RC::Quantity,
                         RefuelQuantityText(ExtractNumber(amount), ExtractNumber(price)));
}

void CDlgOil::UpdateTotals(int row, int column, bool allRows) {
    UpdateRefuelEstimates(row, column, allRows);
}

bool CDlgOil::TotalsFollowEdit(int) const {
    return true;
}

void CDlgOil::UpdateRefuelEstimates(int row, int column, bool allRows) {
    CGridCtrl& grid = Grid();
    if (grid.GetRowCount() < 2)
        return;
    const bool totals = allRows || column == RC::Amount || column == RC::Price;
    const bool fuelUse =
        allRows || column == RC::Odometer || column == RC::GaugeBefore || column == RC::GaugeAfter;
    const bool cost = allRows || column == RC::Odometer || column == RC::Amount;
    if (!totals && !fuelUse && !cost)
        return;

    // Record rows are grid rows 1 .. the one before the new-record row.
    const int records = NewRecordRow() - 1;
    std::vector<RefuelRowValues> values(records);
    for (int i = 0; i < records; ++i) {
        const int r = i + 1;
        values[i] = {ExtractNumber(grid.GetItemText(r, RC::Odometer)),
                     ExtractNumber(grid.GetItemText(r, RC::Amount)),
                     ExtractNumber(grid.GetItemText(r, RC::Price)),
                     ExtractNumber(grid.GetItemText(r, RC::GaugeBefore)),
                     ExtractNumber(grid.GetItemText(r, RC::GaugeAfter))};
    }
    // An edit recomputes from its own row on, but never the first row.
    const int first = allRows ? 0 : std::max(row - 1, 1);
    const RefuelEstimates estimates = ComputeRefuelEstimates(values, m_tank, first, allRows);
    for (int i = first; i < records; ++i) {
        const int r = i + 1;
        const int k = i - first;
        if (allRows)
            grid.SetItemText(r, RC::Quantity, estimates.quantity[k]);
        if (fuelUse)
            grid.SetItemText(r, RC::FuelUse, estimates.fuelUse[k]);
        if (cost)
            grid.SetItemText(r, RC::Cost, estimates.cost[k]);
    }
    if (totals)
        PublishTotals({estimates.litres, estimates.money});
}
