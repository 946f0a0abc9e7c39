/*
 * Runs the Charge journal page. An edit of kWh, money or price fills in the others, and all of
 * them are stored in one transaction: UpdateDependentCells collects m_worked, which the following
 * UpdateField stores and empties. m_values mirrors each record row's numbers, and after any change
 * ShowEstimates recomputes every estimate from it and repaints only the rows whose figures moved.
 * It then publishes the kWh and money totals and adds the loss share to the caption.
 * ReadCarDetails supplies the battery capacity.
 */
#include "dlg_charge.h"

#include "database/ado_connection.h"
#include "kit/main_frame_interface.h"
#include "text/text_helpers.h"

#include <algorithm>
#include <utility>

namespace CC = ChargeColumn;

namespace {

// Unknown figures match whatever their value; known ones match only on an equal value.
bool SameFigure(const RefuelFigure& a, const RefuelFigure& b) {
    return a.known == b.known && (!a.known || a.value == b.value);
}

// The first and one past the last row whose figures differ.
std::pair<int, int> ChangedRange(const ChargeEstimates& before, const ChargeEstimates& after) {
    const int count = static_cast<int>(after.energyUse.size());
    const int known = static_cast<int>(before.energyUse.size());
    // Rows past the old estimates always count as changed. With 3 old rows and 4 new rows where
    // only the fourth differs, the range is {3, 4}.
    const auto same = [&](int i) {
        return i < known && SameFigure(before.energyUse[i], after.energyUse[i]) &&
               SameFigure(before.cost[i], after.cost[i]);
    };
    int first = 0;
    while (first < count && same(first))
        ++first;
    int last = count;
    while (last > first && same(last - 1))
        --last;
    return {first, last};
}

} // namespace

CDlgCharge::CDlgCharge(IMainFrame& frame, QWidget* parent)
    : CJournalPage(frame, QStringLiteral("充电记录"), ChargeLayout(), parent) {}

void CDlgCharge::OnPageActivate(bool shown) {
    if (shown)
        LoadTellingFailure([this] { ReloadIfCarChanged(); });
}

bool CDlgCharge::ReadCarDetails() {
    const std::optional<CARPROPERTY> read = m_frame.Database().LoadCarProperty(LoadedCar());
    // Without a car profile the capacity is 0, which turns off the battery-level method and the
    // loss share.
    m_batteryKWh = read ? read->BatteryKWh : 0;
    return read.has_value();
}

// Grid row 1 holds record 0; only the use and cost columns are computed.
QString CDlgCharge::ComputedText(int row, int, int column) const {
    const int i = row - 1;
    if (i < 0 || i >= static_cast<int>(m_estimates.energyUse.size()))
        return {};
    if (column == CC::EnergyUse)
        return ChargeEnergyUseText(m_estimates.energyUse[i]);
    if (column == CC::Cost)
        return RefuelCostText(m_estimates.cost[i]);
    return {};
}

void CDlgCharge::UpdateDependentCells(int row, int column) {
    // Cleared on every edit, so UpdateField never stores columns worked out by an earlier edit.
    m_worked.clear();
    if (row < 1 || (column != CC::KWh && column != CC::Amount && column != CC::Price))
        return;
    CGridCtrl& grid = Grid();
    const QString kwh = grid.GetItemText(row, CC::KWh);
    const QString amount = grid.GetItemText(row, CC::Amount);
    const QString price = grid.GetItemText(row, CC::Price);
    // Emptying a cell works nothing out.
    if (grid.GetItemText(row, column).isEmpty())
        return;
    const ChargeField edited = column == CC::KWh      ? ChargeField::KWh
                               : column == CC::Amount ? ChargeField::Amount
                                                      : ChargeField::Price;
    // Whether a value is given comes from an empty text, not from a zero value, so a cell reading
    // 0 still counts as given.
    const ChargeTriple before{ExtractNumber(kwh), ExtractNumber(amount), ExtractNumber(price)};
    const ChargeTriple after =
        CompleteChargeTriple(before, edited, !kwh.isEmpty(), !amount.isEmpty(), !price.isEmpty());
    // The edited column is never overwritten, and an unchanged value is neither rewritten nor
    // stored.
    const auto put = [&](int target, double was, double now, JournalColumnKind kind) {
        if (target == column || now == was)
            return;
        const QString shown = LoadedCellText(kind, now);
        grid.SetItemText(row, target, shown);
        m_worked.emplace_back(target, shown);
    };
    put(CC::KWh, before.kwh, after.kwh, JournalColumnKind::Energy);
    put(CC::Amount, before.amount, after.amount, JournalColumnKind::Money);
    put(CC::Price, before.price, after.price, JournalColumnKind::Money);
}

bool CDlgCharge::UpdateField(const QString& recId, int column, const QString& text) {
    // The value typed and those worked out from it are stored together or
    // not at all, so the record never holds a price that does not fit.
    CAdoTransaction transaction(m_frame.Database().Connection());
    // The typed value is stored first; any failure returns before Commit.
    if (!transaction.IsActive() || !CJournalPage::UpdateField(recId, column, text))
        return false;
    // std::exchange empties m_worked even when one of the stores fails.
    for (const auto& [worked, shown] : std::exchange(m_worked, {}))
        if (!CJournalPage::UpdateField(recId, worked, shown))
            return false;
    return transaction.Commit();
}

bool CDlgCharge::TotalsFollowEdit(int) const {
    return true;
}

void CDlgCharge::UpdateTotals(int row, int, bool allRows) {
    if (Grid().GetRowCount() < 2)
        return;
    // Grid rows 1 .. records are the record rows; row 0 and the new-record row are not.
    const int records = std::max(NewRecordRow() - 1, 0);
    const int known = static_cast<int>(m_values.size());
    m_values.resize(static_cast<size_t>(records));
    // Grid row r's numbers as its cells read; how an imported charge was made
    // is not in a cell, so it is kept.
    const auto reread = [this](int r) {
        ChargeRowValues& values = m_values[r - 1];
        const ChargeRowValues kept = values;
        values = {CellNumber(r, CC::Odometer),
                  CellNumber(r, CC::Amount),
                  CellNumber(r, CC::Price),
                  CellNumber(r, CC::KWh),
                  CellNumber(r, CC::SocBefore),
                  CellNumber(r, CC::SocAfter),
                  kept.partial,
                  kept.afterMissed};
    };
    // Rows reread are all rows, rows added since the last pass (beyond known), and the edited row.
    for (int r = 1; r <= records; ++r)
        if (allRows || r > known || r == row)
            reread(r);
    ShowEstimates();
}

void CDlgCharge::RecordsLoaded() {
    m_values = ChargeRowsOf(LoadedRecords());
    // Emptying the old estimates makes ChangedRange report every row, so the whole loaded journal
    // is repainted.
    m_estimates = {};
    ShowEstimates();
}

void CDlgCharge::RowDeleted(int row) {
    // m_values and the shown figures stay indexed by grid row after a delete, so the next
    // ShowEstimates compares like with like.
    if (row >= 1 && row <= static_cast<int>(m_values.size()))
        m_values.erase(m_values.begin() + (row - 1));
    for (auto* figures : {&m_estimates.energyUse, &m_estimates.cost})
        if (row >= 1 && row <= static_cast<int>(figures->size()))
            figures->erase(figures->begin() + (row - 1));
}

void CDlgCharge::ShowEstimates() {
    ChargeEstimates estimates = ComputeChargeEstimates(m_values, m_batteryKWh);
    const auto [first, last] = ChangedRange(m_estimates, estimates);
    m_estimates = std::move(estimates);
    CGridCtrl& grid = Grid();
    if (first < last) {
        // Only cells holding their own text are set again; the others read ComputedText through
        // the model.
        grid.Model().SourceChanged(first + 1, last, CC::EnergyUse, CC::Cost);
        for (int r = first + 1; r <= last; ++r)
            for (const int column : {CC::EnergyUse, CC::Cost})
                if (grid.Model().HasOwnText(r, column))
                    grid.SetItemText(r, column, ComputedText(r, grid.Model().SourceRow(r), column));
    }
    const ChargeTotals totals = SumChargeTotals(m_values);
    PublishTotals({totals.kwh, totals.money});
    const RefuelFigure losses = ChargingLossShare(m_values, m_batteryKWh);
    // A share of 0.28, for example, is added to the caption as 28%.
    if (losses.known)
        SetCaptionText(
            CaptionText() +
            QStringLiteral("【充电损耗约 %1%】").arg(FormatNumber(losses.value * 100, 0)));
}
