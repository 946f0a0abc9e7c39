#include "ribbon_frame.h"

#include "box_bands.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace {

const QColor kStrip(214, 228, 238);
const QColor kStripHover(234, 248, 255);
const QColor kUpperTop(199, 216, 235), kUpperBottom(226, 234, 243);
const QColor kUpperTopHover(209, 226, 245), kUpperBottomHover(236, 244, 253);
const QColor kLowerTop(226, 234, 243), kLowerBottom(214, 228, 238);
const QColor kLowerTopHover(236, 244, 253), kLowerBottomHover(224, 238, 248);
const QColor kBand(214, 228, 238), kBandHover(224, 238, 248);

// One-pixel rows from top to bottom (exclusive) running from start to end.
void FillGradient(QPainter& painter, int left, int right, int top, int bottom, const QColor& start,
                  const QColor& end) {
    const int n = bottom - top - 1;
    for (int k = 0; top + k < bottom; ++k)
        painter.fillRect(left, top + k, right - left, 1, GradientRowColor(start, end, k, n));
}

} // namespace

CRibbonFrame::CRibbonFrame(QWidget* owner) : m_owner(owner) {
    m_font.setFamily(QStringLiteral("宋体"));
    m_font.setPixelSize(12);
    m_font.setWeight(QFont::Normal);
}

void CRibbonFrame::SetCaption(const QString& caption) {
    m_caption = caption;
    Invalidate(m_rect);
}

void CRibbonFrame::Draw(QPainter& painter) {
    DrawBox(painter);
}

void CRibbonFrame::DrawBox(QPainter& painter) {
    painter.save();
    const QFontMetrics metrics(m_font);
    const BoxBands bands = ComputeBoxBands(m_rect, metrics.height());
    const int left = m_rect.x();
    const int right = m_rect.x() + m_rect.width();

    painter.fillRect(bands.Strip, m_hovered ? kStripHover : kStrip);
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    painter.drawText(bands.Strip, Qt::AlignCenter | Qt::TextSingleLine, m_caption);

    FillGradient(painter, left, right, bands.UpperTop, bands.Middle,
                 m_hovered ? kUpperTopHover : kUpperTop,
                 m_hovered ? kUpperBottomHover : kUpperBottom);
    FillGradient(painter, left, right, bands.Middle, bands.BandTop,
                 m_hovered ? kLowerTopHover : kLowerTop,
                 m_hovered ? kLowerBottomHover : kLowerBottom);
    painter.fillRect(left, bands.BandTop, right - left, bands.Bottom - bands.BandTop,
                     m_hovered ? kBandHover : kBand);

    const QPalette palette = m_owner ? m_owner->palette() : QPalette();
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect outline = m_rect.adjusted(0, 0, -1, -1);
    painter.setPen(palette.color(QPalette::Light));
    painter.drawRoundedRect(outline.translated(1, 1), 2.5, 2.5);
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawRoundedRect(outline, 2.5, 2.5);
    painter.restore();
}

void CRibbonFrame::OnMouseMove(const QPoint& point) {
    const bool inside = m_rect.contains(point);
    if (inside == m_hovered)
        return;
    m_hovered = inside;
    Invalidate(m_rect);
}

void CRibbonFrame::OnLButtonUp(const QPoint&) {}

void CRibbonFrame::OnLButtonDown(const QPoint&) {}

void CRibbonFrame::Invalidate(const QRect& rect) const {
    if (m_owner)
        m_owner->update(rect.adjusted(0, 0, 1, 1));
}
