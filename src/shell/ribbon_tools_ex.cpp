#include "ribbon_tools_ex.h"

#include "kit/ui_colours.h"
#include "view_layout.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kTabFill(214, 228, 238);
const QColor kTabBorder(190, 210, 230);

QPainterPath Rounded(const QRect& rect) {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), 2.5, 2.5);
    return path;
}

} // namespace

CRibbonToolsEx::CRibbonToolsEx(QWidget* parent) : CRibbonTools(parent) {}

void CRibbonToolsEx::Draw(QPainter& painter) {
    DrawBox(painter);
    // The tab first: where the buttons stand close together it reaches
    // under its neighbours, whose faces stay whole.
    for (const RIBBONBUTTON& button : Buttons())
        if (button.State & kButtonSelected)
            DrawSelectionTab(painter, button);
    for (const RIBBONBUTTON& button : Buttons())
        DrawButtonImage(painter, button);
}

void CRibbonToolsEx::DrawSelectionTab(QPainter& painter, const RIBBONBUTTON& button) {
    m_lastTab = SelectionTabRect(button.Rect);
    const QPainterPath tab = Rounded(m_lastTab);
    const QPainterPath joined = tab.united(Rounded(m_pageArea));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(tab, SchemeColour(kTabFill));
    // A 3-pixel border inside the joined outline: a 6-pixel pen clipped to it.
    painter.setClipPath(joined);
    painter.strokePath(joined, QPen(SchemeColour(kTabBorder), 6));
    painter.restore();
}

void CRibbonToolsEx::PressOrSelect(const QPoint& point, bool select) {
    const RIBBONBUTTON* hit = HitTest(point);
    if (!hit || (hit->State & kButtonDisabled))
        return;
    // Erase the old tab and make room for the new one, which reaches beyond
    // the button.
    // A pixel more all round: the antialiased edge, rounded at a
    // fractional scale, reaches past the tab.
    if (!m_lastTab.isEmpty())
        Invalidate(m_lastTab.adjusted(-1, -1, 1, 1));
    Invalidate(SelectionTabRect(hit->Rect).adjusted(-1, -1, 1, 1));
    CRibbonTools::PressOrSelect(point, select);
}
