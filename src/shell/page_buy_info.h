#pragma once
// The purchase page of the settings sheet: purchase date and mileage, price
// components, insurance and loan of the current car, with the purchase total
// and the repayment total computed from what is stored. Stored on OK or Apply.

#include "database/car_records.h"
#include "property_page.h"

#include <utility>
#include <vector>

class QDateEdit;
class QLineEdit;

class CPageBuyInfo : public CPropertyPage {
    Q_OBJECT
public:
    explicit CPageBuyInfo(IMainFrame& frame, QWidget* parent = nullptr);

    void OnInitPage() override;
    void OnSetActive() override;
    bool OnApply() override;

    // The edit of a purchase column ("CarPrice", "InsuCompany", ...).
    QLineEdit* Edit(const QString& column) const;
    QDateEdit* BuyDateEdit() const { return m_buyDate; }
    QLineEdit* PurchaseTotalEdit() const { return m_purchaseTotal; }
    QLineEdit* RepaymentTotalEdit() const { return m_repaymentTotal; }
    // All controls of the page, disabled while no car is current.
    QWidget* Body() const { return m_body; }

private:
    void LoadPage();
    void ShowTotals();
    void SetDisabled(bool disabled);
    QString BuyDateText() const;

    QString m_carId;
    PURCHASEINFO m_info;
    PAGEFIELDS m_fields;
    bool m_disabled = false;
    bool m_loading = false;
    QWidget* m_body;
    std::vector<std::pair<QString, QLineEdit*>> m_edits;
    QDateEdit* m_buyDate;
    QLineEdit* m_purchaseTotal;
    QLineEdit* m_repaymentTotal;
};
