#pragma once
// The summary page "基本信息": a read-only report of the current car (data,
// usage, costs by journal with their total, the averages; the rows follow
// what the car runs on) under the odometer
// display, where the user may type a new reading. The report is recomputed
// on every activation from the profile, the purchase record and the main
// frame's journal totals. Beside the odometer it shows how many service
// reminders of the car are due; a click there opens the reminders page.

#include "car_summary.h"
#include "kit/grid_dialog.h"

#include <vector>

class CDigitStatic;
class CExtStatic;
class CHoverButton;
class QLabel;
class QLineEdit;
class QPushButton;

class CDlgBaseInfo : public CGridDialog {
    Q_OBJECT
public:
    CDlgBaseInfo(IMainFrame& frame, QWidget* parent = nullptr);

    void OnPageActivate(bool shown) override;

    double CurrentMiles() const { return m_currentMiles; }
    CDigitStatic& DigitDisplay() { return *m_digit; }
    CHoverButton& EditButton() { return *m_editButton; }
    CHoverButton& ApplyButton() { return *m_applyButton; }
    QLineEdit& MileageEdit() { return *m_mileageEdit; }
    QLabel& MileageLabel() { return *m_mileageLabel; }
    // "到期提醒：N 项"
    QPushButton& DueRemindersButton() { return *m_dueReminders; }

protected:
    void OnGridPlaced() override;
    void changeEvent(QEvent* event) override;

private:
    // The reading's label and the due-reminders button in the program's
    // colours, light or dark as the palette is.
    void ApplyColours();
    void InitReport();
    // The labels and looks of the rows; their values are left empty.
    void LayOutReport(const std::vector<SummaryRow>& rows);
    void FillReport();
    void OnEditMileage();
    void OnApplyMileage();
    // Between showing the reading (false) and entering a new one (true).
    void ShowEntry(bool entering);

    double m_currentMiles = 0;
    std::vector<SummaryRow> m_shownRows; // labels and kinds the grid is laid out for
    CExtStatic* m_mileageCaption;
    CDigitStatic* m_digit;
    CHoverButton* m_editButton;
    QLineEdit* m_mileageEdit;
    QLabel* m_mileageLabel;
    CHoverButton* m_applyButton;
    QPushButton* m_dueReminders;
    int m_dueCount = 0;
    bool m_darkColours = false; // the form ApplyColours() last chose
};
