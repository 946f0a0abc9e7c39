/*
 * The chart draws nothing until Create has run: RebuildPicture and Redraw both return early before
 * it. From then on, each change of data or size goes through RebuildPicture, which takes the
 * widget's current rectangle, makes a fresh picture of that size, fits the bar width to it and
 * redraws, while a paint only copies the finished picture to the screen.
 */
#include "bar_chart.h"

#include "chart_painter.h"
#include "chart_tip.h"

#include <QMouseEvent>
#include <QPainter>

CBarChart::CBarChart() {
    SetBkColor(QColor(240, 240, 240));
    setMouseTracking(true);
    // The copied picture is always the widget's own size, so Qt need not erase the background
    // before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CBarChart::Create(QWidget* parent, const QRect& rect, const QString& title) {
    // A second call leaves the first parent, geometry and tip as they were.
    if (m_created)
        return false;
    m_title = title;
    setParent(parent);
    setGeometry(rect);
    m_created = true;
    m_tip = new CChartTip(this);
    show();
    return true;
}

void CBarChart::SetBkColor(const QColor& color) {
    m_bkColor = color;
    m_frameColor = ChartFrameColor(color);
    m_gridColor = ChartGridColor(color);
    update();
}

void CBarChart::AddBar(const QString& label, const QColor& color, bool redraw, double value) {
    m_calc.AddBar(label, color, value);
    // Without redraw, the new bar stays off the picture until the next rebuild, for example on a
    // resize or RemoveAll.
    if (redraw) {
        RebuildPicture();
        update();
    }
}

void CBarChart::RemoveAll() {
    m_calc.RemoveAll();
    RebuildPicture();
}

void CBarChart::FitBarWidth() {
    m_calc.FitBarWidth(m_drawingRect.width());
}

void CBarChart::RebuildPicture() {
    if (!m_created)
        return;
    m_drawingRect = rect();
    // The new image replaces the old drawing, so Redraw must paint the whole chart again.
    m_picture = QImage(size(), QImage::Format_RGB32);
    // FitBarWidth reads m_drawingRect, so it has to follow the assignment above.
    FitBarWidth();
    Redraw();
}

bool CBarChart::Redraw() {
    if (!m_created || m_picture.isNull())
        return false;
    ++m_redrawCount;
    QPainter p(&m_picture);
    PaintChart(p, m_calc, m_drawingRect, {m_bkColor, m_showGrid, m_title});
    update();
    return true;
}

void CBarChart::paintEvent(QPaintEvent*) {
    // If Create has not run, the rebuild returns early and the picture stays null.
    if (m_picture.isNull())
        RebuildPicture();
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

void CBarChart::resizeEvent(QResizeEvent*) {
    RebuildPicture();
}

void CBarChart::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (!m_drawingRect.contains(pos)) {
        if (m_tip)
            m_tip->HideTip();
        return;
    }
    // The text is kept even while tips are off, so CurrentTipText still shows what is under the
    // cursor.
    m_tipText = m_calc.TipText(m_calc.HitTest(pos));
    if (!m_tip)
        return;
    if (m_tipText.isEmpty())
        m_tip->HideTip();
    else if (m_showTips)
        m_tip->ShowTip(m_tipText, event->globalPosition().toPoint());
}

void CBarChart::leaveEvent(QEvent*) {
    // Moving onto the tip itself is not leaving: the tip steps aside.
    if (m_tip && !m_tip->geometry().contains(QCursor::pos()))
        m_tip->HideTip();
}
