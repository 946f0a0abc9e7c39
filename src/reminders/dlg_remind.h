#pragma once
// The reminders page: the current car's service reminders in a grid like
// the journals, with an empty new-reminder row at the bottom, every changed
// cell stored at once, remembered inputs for "内容", a status column
// computed from the date and the car's odometer, and "标记完成" besides the
// journals' refresh and delete.

#include "database/reminder_records.h"
#include "kit/grid_dialog.h"

#include <QDate>
#include <QHash>

class CDlgRemind : public CGridDialog {
    Q_OBJECT
public:
    explicit CDlgRemind(IMainFrame& frame, QWidget* parent = nullptr);

    // Every activation reloads: the status follows the other journals.
    void OnPageActivate(bool shown) override;
    void RefreshPage();
    void DeleteSelectedRecord();
    // Completes the selected reminder today at the car's odometer.
    void MarkSelectedDone();
    void LayoutColumns();

protected:
    void OnGridPlaced() override;
    bool OnDeleteKey() override;
    bool OnRefreshKey() override;

private:
    int NewRecordRow() const { return Grid().GetRowCount() - 1; }
    void PrepareRow(int row);
    void ShowReminder(int row, const REMINDERREC& reminder);
    // The status cell of a row and the caption's counts.
    void UpdateStatus(int row);
    void UpdateCaption();
    REMINDERREC RowReminder(int row) const;
    // The single selected record row; -1 (after saying so) when there is none.
    int SelectedRecordRow(bool sayWhenNone);
    bool MayEdit();
    void OnBeginEdit(int row, int column);
    void OnEndEdit(int row, int column);
    void OnEditCancelled(int row, int column);
    bool StoreNewReminder(int row);
    bool StoreField(int row, int column);
    void ReportStoreFailure();
    void RememberContent(int row);
    void AppendNewRecordRow();
    void ShowRecordMenu(const QPoint& gridPoint, const QPoint& globalPoint);
    void Prompt(const QString& text);

    QString m_loadedCar;
    bool m_loadComplete = false;
    QString m_editStartText;
    QDate m_today;
    double m_odometer = 0;
    QHash<QString, QString> m_doneDates; // RecID -> stored done date
};
