#pragma once
// The system page of the settings sheet: which journal pages show the
// odometer column, whether the program looks for a newer version at start,
// and how early a service reminder counts as nearly due. Written into the
// main frame's settings on OK or Apply; the warning window is saved at once.

#include "kit/property_page.h"

#include <array>

class QCheckBox;
class QSpinBox;

class CPageSys : public CPropertyPage {
    Q_OBJECT
public:
    explicit CPageSys(IMainFrame& frame, QWidget* parent = nullptr);

    void OnInitPage() override;
    bool OnApply() override;

    // The odometer check box of bit 0 (repair) … bit 5 (car log).
    QCheckBox* OdometerBox(int bit) const { return m_odometer.at(bit); }
    QCheckBox* CheckUpdateBox() const { return m_checkUpdate; }
    QSpinBox* WarnDaysBox() const { return m_warnDays; }
    QSpinBox* WarnMilesBox() const { return m_warnMiles; }

private:
    std::array<QCheckBox*, 6> m_odometer{};
    QCheckBox* m_checkUpdate;
    QSpinBox* m_warnDays;
    QSpinBox* m_warnMiles;
};
