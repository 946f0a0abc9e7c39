#include "dlg_accessory.h"

CDlgAccessory::CDlgAccessory(IMainFrame& frame, QWidget* parent)
    : CJournalPage(frame, QStringLiteral("爱车用品"), AccessoryLayout(), parent) {}

void CDlgAccessory::UpdateRowTotal(int row) {
    CGridCtrl& grid = Grid();
    grid.SetItemText(row, AccessoryColumn::Total,
                     AccessoryTotalText(grid.GetItemText(row, AccessoryColumn::Price),
                                        grid.GetItemText(row, AccessoryColumn::Count)));
}

void CDlgAccessory::UpdateDependentCells(int row, int column) {
    if (column != AccessoryColumn::Price && column != AccessoryColumn::Count)
        return;
    const CGridCtrl& grid = Grid();
    if (!grid.GetItemText(row, AccessoryColumn::Price).isEmpty() &&
        !grid.GetItemText(row, AccessoryColumn::Count).isEmpty())
        UpdateRowTotal(row);
}

void CDlgAccessory::UpdateTotals(int row, int column, bool allRows) {
    if (allRows && Grid().GetRowCount() >= 3)
        for (int r = 1; r < NewRecordRow(); ++r)
            UpdateRowTotal(r);
    CJournalPage::UpdateTotals(row, column, allRows);
}

bool CDlgAccessory::TotalsFollowEdit(int column) const {
    return column == AccessoryColumn::Price || column == AccessoryColumn::Count;
}
