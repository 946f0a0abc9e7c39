#pragma once
// The journal page of table Accessory: "总价" follows "单价" times "数量",
// and the total of that column is the page's total.

#include "journal_page.h"
#include "text/cell_text.h"

class CDlgAccessory : public CJournalPage {
    Q_OBJECT
public:
    explicit CDlgAccessory(IMainFrame& frame, QWidget* parent = nullptr);

protected:
    void UpdateDependentCells(int row, int column) override;
    void UpdateTotals(int row, int column, bool allRows) override;
    bool TotalsFollowEdit(int column) const override;
    QString ComputedText(int row, int record, int column) const override;

private:
    void UpdateRowTotal(int row);
};
