#pragma once
// The editor of a grid's date cells: the date is typed as a person writes
// it ("2026/1/10", "2026-01-10", "20260110"; the cell's owner reads it) or
// picked in a calendar that opens from the button at its right end, or
// with Alt+Down or F4.

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

class CDateCellEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CDateCellEdit(QWidget* parent = nullptr);

    // The date the text holds in the cells' own "YYYY/MM/DD" form; invalid
    // for any other text.
    QDate date() const;
    // Shows the date in the cells' form, as a pick in the calendar does.
    void setDate(const QDate& date);
    // Opens the calendar on the date typed so far (today for none).
    void ShowCalendar();
    // The calendar, while it is open; nullptr otherwise.
    QCalendarWidget* Calendar() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A child of the editor, so the grid keeps the edit open while the
    // calendar has the focus.
    QCalendarWidget* m_calendar = nullptr;
};
