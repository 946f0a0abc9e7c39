#pragma once
// The reminders page: the current car's service reminders on the
// record-grid page, like the journals, with remembered inputs for "内容", a
// status column computed from the date and the car's odometer, and
// "标记完成" besides refresh and delete. Every showing reloads, so the
// status follows the other journals.

#include "database/reminder_records.h"
#include "kit/record_grid_page.h"

#include <QDate>
#include <QHash>

class CDlgRemind : public CRecordGridPage {
    Q_OBJECT
public:
    explicit CDlgRemind(IMainFrame& frame, QWidget* parent = nullptr);

    void RefreshPage() override;
    // Completes the selected reminder today at the car's odometer.
    void MarkSelectedDone();
    void LayoutColumns() override;

private:
    QString ColumnHeader(int column) const override;
    void PrepareRow(int row);
    void PrepareNewRecordRow(int row) override;
    void ShowReminder(int row, const REMINDERREC& reminder);
    REMINDERREC RowReminder(int row) const;
    InsertResult InsertRecord(int row, const QString& recId) override;
    bool UpdateField(const QString& recId, int column, const QString& text) override;
    // The status cell of a row and the caption's counts.
    void UpdateStatus(int row);
    void UpdateCaption();

    // "内容" offers and remembers the car's earlier contents; numbers are
    // edited bare.
    std::optional<int> InputHistoryClass(int column) const override;
    void BeginCellEdit(int row, int column) override;
    QString NormaliseCell(int row, int column) override;
    void RestoreEditStart(int row, int column) override;
    // A stored change shows in the row's status and the caption's counts.
    void RecordStored(int row, int column, bool newRecord) override;
    void RecordDeleted(int row) override;
    // "标记完成" before "删除记录".
    void AddRecordActions(QMenu& menu) override;

    QDate m_today;
    double m_odometer = 0;
    QHash<QString, QString> m_doneDates; // RecID -> stored done date
};
