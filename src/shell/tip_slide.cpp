/*
 * Steps the tip window's slide one pixel per call through a shared offset: Rise counts up to
 * kFullRise and Sink counts back below zero. Also computes where the tip's texts go.
 */
#include "tip_slide.h"

#include <algorithm>

void CTipSlide::Start(const QRect& workArea) {
    m_left = workArea.x() + workArea.width() - 195;
    m_bottom = workArea.y() + workArea.height();
    m_offset = 0;
}

bool CTipSlide::Rise(QPoint& topLeft) {
    if (m_offset >= kFullRise)
        return false;
    topLeft = {m_left, m_bottom - m_offset - 1};
    ++m_offset;
    return true;
}

bool CTipSlide::Sink(QPoint& topLeft) {
    if (m_offset < 0)
        return false;
    // From offset 108 after a full rise, the first sink puts the top at bottom - 107. The last
    // sink, at offset 0, puts it at bottom + 1 and leaves the offset at -1.
    topLeft = {m_left, m_bottom - m_offset + 1};
    --m_offset;
    return true;
}

TipTextLayout ComputeTipTextLayout(const QSize& client, int titleHeight, int footerHeight) {
    TipTextLayout layout;
    const int w = client.width();
    const int h = client.height();
    layout.Title = QRect(QPoint(5, 10), QPoint(w - 77 - 1, 10 + titleHeight - 1));
    layout.Footer = QRect(QPoint(5, h - footerHeight - 6), QPoint(w - 5 - 1, h - 2 - 1));
    const int bottomMargin = 2 + footerHeight;
    // For a 193 x 107 client with a 14-pixel footer, the body area is 181 x 59 at (6, 32).
    layout.BodyArea = QRect(6, 32, w - 12, std::max(0, h - 32 - bottomMargin));
    return layout;
}

QRect PlaceTipBody(const QRect& area, const QSize& wrapped) {
    if (wrapped.height() > area.height()) {
        const int width = std::min(wrapped.width(), area.width());
        return {area.x() + (area.width() - width) / 2, area.y(), width, area.height()};
    }
    const int width = std::min(wrapped.width(), area.width());
    return {area.x() + (area.width() - width) / 2,
            area.y() + (area.height() - wrapped.height()) / 2, width, wrapped.height()};
}
