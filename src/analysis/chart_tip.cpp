/*
 * A frameless, always-on-top tool window with a rounded mask shows the hover text of one bar or
 * slice. ShowTip places it through PlaceChartTip, shows it and restarts a single-shot timer that
 * calls HideTip. The last placed pointer position is kept, so a repeated call from the same spot
 * does nothing. If the pointer moves over the tip itself, the tip is placed again beside the
 * pointer; a left click hides it.
 */
#include "chart_tip.h"

#include "chart_gcalc.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

QFont TipFont(bool bold) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(14);
    font.setBold(bold);
    return font;
}

QPainterPath TipShape() {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, CChartTip::kWidth, CChartTip::kHeight), 5, 5);
    return path;
}

} // namespace

CChartTip::CChartTip(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_firstLineFont(TipFont(true)), m_lineFont(TipFont(false)) {
    // Showing the tip does not take focus from the chart, and mouse tracking lets mouseMoveEvent
    // fire with no button held.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setFixedSize(kWidth, kHeight);
    // The mask cuts the window to the rounded rectangle, so the corners are not part of the
    // window.
    setMask(QRegion(TipShape().toFillPolygon().toPolygon()));
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kHideDelayMs);
    connect(&m_hideTimer, &QTimer::timeout, this, &CChartTip::HideTip);
}

void CChartTip::ShowTip(const QString& text, const QPoint& pointer) {
    // m_lastPointer holds no value until the first placement, so the first call always passes the
    // position test.
    if ((isVisible() && text == m_text) || m_lastPointer == pointer)
        return;
    m_text = text;
    PlaceAt(pointer);
    show();
    update();
    // Restarted on every showing, so the timer counts from the latest shown text.
    m_hideTimer.start();
}

void CChartTip::HideTip() {
    m_hideTimer.stop();
    hide();
}

void CChartTip::PlaceAt(const QPoint& pointer) {
    // Recorded before moving, for ShowTip's same-position test.
    m_lastPointer = pointer;
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    // Falls back to the primary screen, then to an empty rectangle.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    move(PlaceChartTip(pointer, screen ? screen->geometry() : QRect()).topLeft());
}

void CChartTip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 220));
    p.setPen(QPen(QColor(240, 210, 80), 2));
    p.setBrush(Qt::NoBrush);
    // Inset by one pixel so the 2-pixel border stays within the mask.
    p.drawRoundedRect(QRectF(1, 1, kWidth - 2, kHeight - 2), 5, 5);

    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        if (n == 0) {
            p.setFont(m_firstLineFont);
            p.setPen(QColor(255, 100, 0));
            p.drawText(QRect(QPoint(6, 2), QPoint(113, 25)), flags, lines[n]);
            continue;
        }
        p.setFont(m_lineFont);
        // The second line is green and later ones grey.
        p.setPen(n == 1 ? QColor(10, 100, 10) : QColor(150, 150, 150));
        // Line n's box runs from 26n + 4 to 26n + 49 with the text centred, so lines sit 26 pixels
        // apart: the value line centres near y 52 and the share line near y 78.
        p.drawText(QRect(QPoint(6, 26 * n + 4), QPoint(113, 26 * n + 49)), flags, lines[n]);
    }
}

void CChartTip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        HideTip();
}

void CChartTip::mouseMoveEvent(QMouseEvent* event) {
    // The pointer caught up with the tip: keep it out of the way.
    PlaceAt(event->globalPosition().toPoint());
}
