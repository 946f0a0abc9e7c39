/*
 * Runs the Accessory journal page, keeping each row's total in step with its price times count. It
 * does this for edited rows, for rows added since loading, and for loaded rows shown unchanged,
 * whose total comes from the loaded numbers through ComputedText.
 */
#include "dlg_accessory.h"

CDlgAccessory::CDlgAccessory(IMainFrame& frame, QWidget* parent)
    : CJournalPage(frame, QStringLiteral("爱车用品"), AccessoryLayout(), parent) {}

// The total is made from the cells' texts as shown, not from stored numbers.
void CDlgAccessory::UpdateRowTotal(int row) {
    CGridCtrl& grid = Grid();
    grid.SetItemText(row, AccessoryColumn::Total,
                     AccessoryTotalText(grid.GetItemText(row, AccessoryColumn::Price),
                                        grid.GetItemText(row, AccessoryColumn::Count)));
}

// A half-filled row keeps whatever total it showed until both price and count have text.
void CDlgAccessory::UpdateDependentCells(int row, int column) {
    if (column != AccessoryColumn::Price && column != AccessoryColumn::Count)
        return;
    const CGridCtrl& grid = Grid();
    if (!grid.GetItemText(row, AccessoryColumn::Price).isEmpty() &&
        !grid.GetItemText(row, AccessoryColumn::Count).isEmpty())
        UpdateRowTotal(row);
}

QString CDlgAccessory::ComputedText(int, int record, int column) const {
    // A loaded row shows the total of its loaded price and count; rows added
    // since get theirs when they are edited.
    if (column != AccessoryColumn::Total || record < 0 || record >= LoadedRecords().size())
        return {};
    const CLoadedJournal& loaded = LoadedRecords();
    return AccessoryTotalText(
        LoadedCellText(JournalColumnKind::Money, loaded.Number(record, &JOURNALREC::Price)),
        LoadedCellText(JournalColumnKind::Count, loaded.Number(record, &JOURNALREC::Countt)));
}

void CDlgAccessory::UpdateTotals(int row, int column, bool allRows) {
    // Rows still showing their loaded price and count already show that total.
    const CGridCellModel& model = Grid().Model();
    // Only rows added since loading, or rows whose price or count was retyped, are rewritten
    // before the base class sums the column.
    if (allRows && Grid().GetRowCount() >= 3)
        for (int r = 1; r < NewRecordRow(); ++r)
            if (model.SourceRow(r) < 0 || model.HasOwnText(r, AccessoryColumn::Price) ||
                model.HasOwnText(r, AccessoryColumn::Count))
                UpdateRowTotal(r);
    CJournalPage::UpdateTotals(row, column, allRows);
}

// Only a price or count edit can change the page total.
bool CDlgAccessory::TotalsFollowEdit(int column) const {
    return column == AccessoryColumn::Price || column == AccessoryColumn::Count;
}
