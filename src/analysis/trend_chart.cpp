/*
 * Shows trend series in a widget that caches its drawing as an image. Redraw lays out and paints
 * the series into m_picture, paintEvent only copies that picture, and mouse moves hit-test the
 * stored layout to show or hide the tip. SetSeries and the look setters do not repaint, so a
 * caller follows them with Redraw.
 */
#include "trend_chart.h"

#include "chart_tip.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

CTrendChart::CTrendChart(QWidget* parent) : QWidget(parent), m_tip(new CChartTip(this)) {
    m_look.Background = QColor(240, 240, 240);
    setMouseTracking(true);
    // The picture covers the whole widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTrendChart::SetSeries(std::vector<TrendSeries> series, const QDate& first,
                            const QDate& last) {
    m_series = std::move(series);
    m_first = first;
    m_last = last;
}

void CTrendChart::Redraw() {
    if (width() <= 0 || height() <= 0)
        return;
    m_layout = LayoutTrendChart(m_series, rect(), m_first, m_last);
    m_picture = QImage(size(), QImage::Format_RGB32);
    QPainter p(&m_picture);
    PaintTrendChart(p, m_layout, m_series, m_look);
    update();
}

void CTrendChart::paintEvent(QPaintEvent*) {
    // Rebuilds the picture when the size differs, as on a first paint before any Redraw.
    if (m_picture.size() != size())
        Redraw();
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

void CTrendChart::resizeEvent(QResizeEvent*) {
    Redraw();
}

void CTrendChart::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<TrendHit> hit = TrendHitTest(m_layout, event->position());
    m_tipText = hit ? TrendTipText(m_series[hit->Series], m_series[hit->Series].Points[hit->Point])
                    : QString();
    // The tip text is kept even when tips are off, so CurrentTipText still reports the point under
    // the pointer.
    if (m_tipText.isEmpty())
        m_tip->HideTip();
    else if (m_showTips)
        m_tip->ShowTip(m_tipText, event->globalPosition().toPoint());
}

void CTrendChart::leaveEvent(QEvent*) {
    // Moving onto the tip itself is not leaving: the tip steps aside.
    if (!m_tip->geometry().contains(QCursor::pos()))
        m_tip->HideTip();
}
