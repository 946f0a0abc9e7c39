#include "dlg_oil.h"

#include "database/text_helpers.h"
#include "kit/main_frame_interface.h"

#include <algorithm>

namespace RC = RefuelColumn;

CDlgOil::CDlgOil(IMainFrame& frame, QWidget* parent)
    : CJournalPage(frame, QStringLiteral("加油记录"), RefuelLayout(), parent) {}

void CDlgOil::OnPageActivate(bool shown) {
    if (shown)
        ReloadIfCarChanged();
}

bool CDlgOil::ReadCarDetails() {
    CARPROPERTY property;
    const bool read = m_frame.Database().LoadCarProperty(LoadedCar(), property);
    m_tank.volume = property.FuelVolume;
    m_tank.scale = std::max(property.MeterRules, 1.0);
    return read;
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
    const bool reading =
        column == RC::Odometer || column == RC::GaugeBefore || column == RC::GaugeAfter;
    const bool fuelUse = allRows || reading;
    const bool cost = allRows || column == RC::Odometer || column == RC::Amount;
    if (!totals && !fuelUse && !cost)
        return;

    // Record i is grid row i + 1. An edit recomputes from its own row on,
    // never the first row. A changed reading alters only its own estimates
    // and the next fuel use; a changed amount every later cost.
    const int records = NewRecordRow() - 1;
    const int edited = row - 1;
    const int first = allRows ? 0 : std::max(edited, 1);
    const int last = allRows || column == RC::Amount ? records : std::min(edited + 2, records);

    std::vector<RefuelRowValues> values(records);
    auto number = [&](int i, int c) { return ExtractNumber(grid.GetItemText(i + 1, c)); };
    for (int i = 0; i < (totals ? records : last); ++i) {
        values[i].amount = number(i, RC::Amount);
        if (totals)
            values[i].price = number(i, RC::Price);
    }
    const int recIdColumn = Layout().RecIdColumn();
    for (int i = std::max(first - 1, 0); i < last; ++i) {
        values[i].afterMissed = m_afterMissed.contains(grid.GetItemText(i + 1, recIdColumn));
        values[i].odometer = number(i, RC::Odometer);
        values[i].gaugeBefore = number(i, RC::GaugeBefore);
        values[i].gaugeAfter = number(i, RC::GaugeAfter);
    }
    ShowEstimates(values, first, last, allRows, fuelUse, cost, totals);
}

void CDlgOil::RecordsLoaded(const std::vector<JOURNALREC>& records) {
    if (Grid().GetRowCount() < 2)
        return;
    // A cell shows its number rounded to its decimals; that is what a
    // cell reads back as.
    std::vector<RefuelRowValues> values;
    values.reserve(records.size());
    m_afterMissed.clear();
    for (const JOURNALREC& record : records) {
        const bool afterMissed = FillUpFollowsMissed(record.Reserved1);
        if (afterMissed)
            m_afterMissed.insert(record.RecID);
        values.push_back({RoundTo(record.Miles, 0), RoundTo(record.Amount, 2),
                          RoundTo(record.Price, 2), RoundTo(record.FuelMeter1, 2),
                          RoundTo(record.FuelMeter2, 2), afterMissed});
    }
    const int count = static_cast<int>(values.size());
    ShowEstimates(values, 0, count, true, true, true, true);
}

void CDlgOil::ShowEstimates(const std::vector<RefuelRowValues>& values, int first, int last,
                            bool quantities, bool fuelUse, bool cost, bool totals) {
    CGridCtrl& grid = Grid();
    if (fuelUse || cost) {
        const RefuelEstimates estimates =
            ComputeRefuelEstimates(values, m_tank, first, last, quantities);
        for (int i = first; i < last; ++i) {
            const int k = i - first;
            if (quantities)
                grid.SetItemText(i + 1, RC::Quantity, estimates.quantity[k]);
            if (fuelUse)
                grid.SetItemText(i + 1, RC::FuelUse, estimates.fuelUse[k]);
            if (cost)
                grid.SetItemText(i + 1, RC::Cost, estimates.cost[k]);
        }
    }
    if (totals) {
        const RefuelTotals sums = SumRefuelTotals(values);
        PublishTotals({sums.litres, sums.money});
    }
}
