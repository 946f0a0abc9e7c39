#pragma once
// The toolbox of the main view: a ribbon tool box whose selected button
// sits on a tab that joins it to the page area on its right.

#include "ribbon_tools.h"

class CRibbonToolsEx : public CRibbonTools {
    Q_OBJECT
public:
    explicit CRibbonToolsEx(QWidget* parent = nullptr);

    void SetPageArea(const QRect& area) { m_pageArea = area; }
    const QRect& PageArea() const { return m_pageArea; }
    // The tab drawn last (empty before the first one).
    const QRect& LastTabRect() const { return m_lastTab; }

    void PressOrSelect(const QPoint& point, bool select) override;

protected:
    void Draw(QPainter& painter) override;

private:
    void DrawSelectionTab(QPainter& painter, const RIBBONBUTTON& button);

    QRect m_pageArea;
    QRect m_lastTab;
};
