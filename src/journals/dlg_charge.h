#pragma once
// The journal page of table Charge, for cars that plug in. Beyond the common
// journal page it completes kWh, money and price from any two of them,
// estimates electricity use per 100 km and charging cost per km for every
// charge, and shows the totals of kWh and money with the charger's losses
// where the records tell them; the estimates need the battery's capacity.

#include "charge_estimates.h"
#include "journal_page.h"

class CDlgCharge : public CJournalPage {
    Q_OBJECT
public:
    explicit CDlgCharge(IMainFrame& frame, QWidget* parent = nullptr);

    void OnPageActivate(bool shown) override;
    double BatteryKWh() const { return m_batteryKWh; }

protected:
    bool ReadCarDetails() override;
    void UpdateDependentCells(int row, int column) override;
    bool UpdateField(const QString& recId, int column, const QString& text) override;
    void UpdateTotals(int row, int column, bool allRows) override;
    bool TotalsFollowEdit(int column) const override;
    void RecordsLoaded() override;
    void RowDeleted(int row) override;
    QString ComputedText(int row, int record, int column) const override;

private:
    // Works the figures out anew over all rows and shows those that changed.
    void ShowEstimates();

    double m_batteryKWh = 0;
    // The numbers of the record rows as their cells read (grid row i + 1).
    std::vector<ChargeRowValues> m_values;
    ChargeEstimates m_estimates;
    // The columns of the edited row worked out from the edit, stored with it.
    std::vector<std::pair<int, QString>> m_worked;
};
