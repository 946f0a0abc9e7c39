#include "dlg_oil.h"

#include "kit/main_frame_interface.h"
#include "text/text_helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace RC = RefuelColumn;

namespace {

// A figure not worked out yet; no estimate ever reads so.
const RefuelFigure kNotWorkedOut{false, std::numeric_limits<double>::quiet_NaN()};

bool WorkedOut(const RefuelFigure& figure) {
    return figure.known || !std::isnan(figure.value);
}

} // namespace

CDlgOil::CDlgOil(IMainFrame& frame, QWidget* parent)
    : CJournalPage(frame, QStringLiteral("加油记录"), RefuelLayout(), parent) {}

void CDlgOil::OnPageActivate(bool shown) {
    if (shown)
        LoadTellingFailure([this] { ReloadIfCarChanged(); });
}

bool CDlgOil::ReadCarDetails() {
    const std::optional<CARPROPERTY> read = m_frame.Database().LoadCarProperty(LoadedCar());
    const CARPROPERTY property = read.value_or(CARPROPERTY());
    m_tank = RefuelTankOf(property);
    return read.has_value();
}

void CDlgOil::CoverRow(int row) {
    const size_t size = static_cast<size_t>(std::max(row, 0));
    for (auto* figures : {&m_quantity, &m_fuelUse, &m_cost})
        if (figures->size() < size)
            figures->resize(size, kNotWorkedOut);
}

QString CDlgOil::ComputedText(int row, int, int column) const {
    const auto text = [row](const std::vector<RefuelFigure>& figures,
                            QString (*format)(const RefuelFigure&)) {
        const int i = row - 1;
        if (i < 0 || i >= static_cast<int>(figures.size()) || !WorkedOut(figures[i]))
            return QString();
        return format(figures[i]);
    };
    switch (column) {
    case RC::Quantity:
        return text(m_quantity, RefuelQuantityText);
    case RC::FuelUse:
        return text(m_fuelUse, RefuelFuelUseText);
    case RC::Cost:
        return text(m_cost, RefuelCostText);
    default:
        return {};
    }
}

// A figure just worked out replaces whatever text was put into its cell.
void CDlgOil::ShowFigure(int row, int column) {
    CGridCtrl& grid = Grid();
    if (grid.Model().HasOwnText(row, column))
        grid.SetItemText(row, column, ComputedText(row, grid.Model().SourceRow(row), column));
}

void CDlgOil::RowDeleted(int row) {
    for (auto* figures : {&m_quantity, &m_fuelUse, &m_cost})
        if (row >= 1 && row <= static_cast<int>(figures->size()))
            figures->erase(figures->begin() + (row - 1));
    if (row >= 1 && row <= static_cast<int>(m_values.size()))
        m_values.erase(m_values.begin() + (row - 1));
}

void CDlgOil::UpdateDependentCells(int row, int column) {
    if (column != RC::Amount && column != RC::Price)
        return;
    CGridCtrl& grid = Grid();
    const QString amount = grid.GetItemText(row, RC::Amount);
    const QString price = grid.GetItemText(row, RC::Price);
    if (amount.isEmpty() || price.isEmpty() || row < 1)
        return;
    CoverRow(row);
    m_quantity[row - 1] = RefuelQuantity(ExtractNumber(amount), ExtractNumber(price));
    grid.Model().SourceChanged(row, row, RC::Quantity, RC::Quantity);
    ShowFigure(row, RC::Quantity);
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
    // Record i is grid row i + 1. The numbers of every record are kept as
    // the cells show them; an edit rereads its own row only.
    const int records = NewRecordRow() - 1;
    const int edited = row - 1;
    // A record just stored has no figures yet: all of its own are worked out.
    const bool fresh = edited >= 0 && (edited >= static_cast<int>(m_fuelUse.size()) ||
                                       !WorkedOut(m_fuelUse[edited]));
    const bool fuelUse = allRows || reading || fresh;
    const bool cost = allRows || column == RC::Odometer || column == RC::Amount || fresh;

    m_values.resize(records);
    if (!allRows && edited >= 0 && edited < records)
        m_values[edited] = {CellNumber(row, RC::Odometer),   CellNumber(row, RC::Amount),
                            CellNumber(row, RC::Price),      CellNumber(row, RC::GaugeBefore),
                            CellNumber(row, RC::GaugeAfter), m_values[edited].afterMissed};
    if (!totals && !fuelUse && !cost)
        return;

    // An edit recomputes from its own row on (the first record's figures
    // are "--", shown as soon as it is stored). A changed reading alters
    // only its own estimates and the next fuel use; a changed amount every
    // later cost.
    const int first = allRows ? 0 : std::max(edited, 0);
    const int last = allRows || column == RC::Amount ? records : std::min(edited + 2, records);
    ShowEstimates(m_values, first, last, allRows, fuelUse, cost, totals);
}

void CDlgOil::RecordsLoaded() {
    m_quantity.clear();
    m_fuelUse.clear();
    m_cost.clear();
    m_values.clear();
    if (Grid().GetRowCount() < 2)
        return;
    m_values = RefuelRowsOf(LoadedRecords());
    const int count = static_cast<int>(m_values.size());
    ShowEstimates(m_values, 0, count, true, true, true, true);
}

void CDlgOil::ShowEstimates(const std::vector<RefuelRowValues>& values, int first, int last,
                            bool quantities, bool fuelUse, bool cost, bool totals) {
    if ((fuelUse || cost) && first < last) {
        RefuelEstimates estimates = ComputeRefuelEstimates(values, m_tank, first, last, quantities);
        // A fresh load's figures are taken as they are rather than copied,
        // so a long journal never holds them twice.
        if (first == 0 && quantities && fuelUse && cost &&
            m_quantity.size() <= estimates.quantity.size()) {
            m_quantity = std::move(estimates.quantity);
            m_fuelUse = std::move(estimates.fuelUse);
            m_cost = std::move(estimates.cost);
        }
        CoverRow(last);
        for (int i = first; i < last; ++i) {
            const int k = i - first;
            if (quantities && k < static_cast<int>(estimates.quantity.size()))
                m_quantity[i] = estimates.quantity[k];
            if (fuelUse && k < static_cast<int>(estimates.fuelUse.size()))
                m_fuelUse[i] = estimates.fuelUse[k];
            if (cost && k < static_cast<int>(estimates.cost.size()))
                m_cost[i] = estimates.cost[k];
        }
        Grid().Model().SourceChanged(first + 1, last, RC::Quantity, RC::Cost);
        for (int i = first; i < last; ++i)
            for (const int column : {RC::Quantity, RC::FuelUse, RC::Cost})
                ShowFigure(i + 1, column);
    }
    if (totals) {
        const RefuelTotals sums = SumRefuelTotals(values);
        PublishTotals({sums.litres, sums.money});
    }
}
