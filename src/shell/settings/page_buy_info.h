#pragma once
// The purchase page of the settings sheet: purchase date and mileage, price
// components, insurance and loan of the current car, with the purchase total
// and the repayment total computed from what is stored. Stored on OK or Apply.

#include "car_fields_page.h"
#include "database/car_records.h"

class QDateEdit;
class QLineEdit;

class CPageBuyInfo : public CCarFieldsPage {
    Q_OBJECT
public:
    explicit CPageBuyInfo(IMainFrame& frame, QWidget* parent = nullptr);

    QDateEdit* BuyDateEdit() const { return m_buyDate; }
    QLineEdit* PurchaseTotalEdit() const { return m_purchaseTotal; }
    QLineEdit* RepaymentTotalEdit() const { return m_repaymentTotal; }

protected:
    void LoadPage() override;
    bool StoreFields(PAGEFIELDS& fields) override;

private:
    void ShowTotals();
    QString BuyDateText() const;

    PURCHASEINFO m_info;
    QDateEdit* m_buyDate;
    QLineEdit* m_purchaseTotal;
    QLineEdit* m_repaymentTotal;
};
