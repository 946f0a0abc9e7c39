#pragma once
// The system page of the settings sheet: which journal pages show the
// odometer column, and whether the program looks for a newer version at
// start. Written into the main frame's settings on OK or Apply.

#include "kit/property_page.h"

#include <array>

class QCheckBox;

class CPageSys : public CPropertyPage {
    Q_OBJECT
public:
    explicit CPageSys(IMainFrame& frame, QWidget* parent = nullptr);

    void OnInitPage() override;
    bool OnApply() override;

    // The odometer check box of bit 0 (repair) … bit 5 (car log).
    QCheckBox* OdometerBox(int bit) const { return m_odometer.at(bit); }
    QCheckBox* CheckUpdateBox() const { return m_checkUpdate; }

private:
    std::array<QCheckBox*, 6> m_odometer{};
    QCheckBox* m_checkUpdate;
};
