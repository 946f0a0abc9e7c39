#pragma once
// The input-record page of the settings sheet: the texts the journal pages
// remember for the current car, in a grid where the content can be corrected
// and an entry deleted. Changes reach the database at once.

#include "kit/property_page.h"

class CGridCtrl;
class QMenu;

class CPageWord : public CPropertyPage {
    Q_OBJECT
public:
    explicit CPageWord(IMainFrame& frame, QWidget* parent = nullptr);

    void OnInitPage() override;
    void OnSetActive() override;

    CGridCtrl* Grid() const { return m_grid; }
    // The right-click menu ("刷新", "删除记录") while it is open.
    QMenu* ContextMenu() const { return m_menu; }

    // Grid columns.
    enum Column { kRowNumber, kContent, kClassName, kClassId, kRecId, kColumnCount };

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetColumnWidths();
    // Rebuilds and loads the grid for the page's car.
    void Reload();
    void OnBeginEdit(int row, int column);
    void OnEndEdit(int row, int column);
    void OnContextMenu(const QPoint& gridPoint, const QPoint& globalPoint);
    void OnDeleteRecord();

    QString m_carId;
    QString m_textBeforeEdit;
    CGridCtrl* m_grid;
    QMenu* m_menu;
};
