/*
 * Wraps a CDigit in a fixed-size framed widget. Style and count changes alter the size hint, so
 * they call updateGeometry; a new value only repaints. New decimals show from the next SetValue,
 * because the value text is formed there.
 */
#include "digit_static.h"

#include <QPainter>

CDigitStatic::CDigitStatic(QWidget* parent) : QWidget(parent) {
    m_digit.SetDigitStyle(3);
    m_digit.SetDigitCount(19);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CDigitStatic::SetDigitStyle(int style) {
    m_digit.SetDigitStyle(style);
    Changed();
}

void CDigitStatic::SetDigitCount(int count) {
    m_digit.SetDigitCount(count);
    Changed();
}

void CDigitStatic::SetDecimals(int decimals) {
    m_digit.SetDecimals(decimals);
}

void CDigitStatic::SetValue(double value) {
    m_digit.SetValue(value);
    update();
}

void CDigitStatic::Changed() {
    updateGeometry();
    update();
}

QSize CDigitStatic::sizeHint() const {
    // Style 3 with 19 digits gives 19 x 12 + 2 = 230 by 15 + 2 = 17; the 2 is one frame pixel on
    // each side.
    return {m_digit.DigitCount() * m_digit.GlyphWidth() + 2, m_digit.GlyphHeight() + 2};
}

void CDigitStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_digit.DrawDigits(painter);
    // Sunken frame: shadow on the top and left, highlight on the bottom and right.
    const QSize frame = sizeHint();
    const int right = frame.width() - 1;
    const int bottom = frame.height() - 1;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
}
