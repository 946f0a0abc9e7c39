/*
 * A self-painting widget that draws a captioned box with a shaded body inside Rect() and lights it
 * up while the mouse is over it. paintEvent hands the painter to the virtual Draw, which by
 * default calls DrawBox. The Qt mouse events become the OnMouseMove, OnLButtonDown and OnLButtonUp
 * hooks, with points in widget coordinates. OnMouseMove keeps m_hovered in step with the pointer
 * and repaints the box, so DrawBox picks the hover or plain colours. Each fixed colour goes
 * through SchemeColour, so a dark palette gets its partners.
 */
#include "ribbon_frame.h"

#include "box_bands.h"
#include "ui_colours.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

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
    // n is the index of the last row, passed with each row index k; for top 10 and bottom 14, k
    // runs 0 to 3 and n is 3. When bottom is not below top, no row is filled.
    const int n = bottom - top - 1;
    for (int k = 0; top + k < bottom; ++k)
        painter.fillRect(left, top + k, right - left, 1, GradientRowColor(start, end, k, n));
}

} // namespace

CRibbonFrame::CRibbonFrame(QWidget* parent) : QWidget(parent) {
    m_font.setFamily(QStringLiteral("宋体"));
    m_font.setPixelSize(12);
    m_font.setWeight(QFont::Normal);
    // Without tracking, mouseMoveEvent would arrive only while a button is held, and the hover
    // state would not follow the pointer.
    setMouseTracking(true);
}

void CRibbonFrame::SetRect(const QRect& rect) {
    m_rect = rect;
    // The whole widget is repainted, since the old box may lie elsewhere than the new one.
    update();
}

void CRibbonFrame::SetCaption(const QString& caption) {
    m_caption = caption;
    Invalidate(Rect());
}

void CRibbonFrame::Draw(QPainter& painter) {
    DrawBox(painter);
}

void CRibbonFrame::DrawBox(QPainter& painter) {
    painter.save();
    const QRect box = Rect();
    const QFontMetrics metrics(m_font);
    // Where the strip, the two gradients and the bottom band start and end depends on both the box
    // and the caption font's height.
    const BoxBands bands = ComputeBoxBands(box, metrics.height());
    const int left = box.x();
    // right is the exclusive edge, so right - left is the box's width.
    const int right = box.x() + box.width();

    // The dark partners under a dark palette, for the body and the caption alike.
    const bool dark = DarkSchemeActive();
    // dark is read once, so every colour in one paint comes from the same scheme.
    const auto colour = [dark](const QColor& light) { return SchemeColour(light, dark); };
    painter.fillRect(bands.Strip, colour(m_hovered ? kStripHover : kStrip));
    painter.setFont(m_font);
    painter.setPen(colour(UiColour::CaptionText));
    painter.drawText(bands.Strip, Qt::AlignCenter | Qt::TextSingleLine, m_caption);

    FillGradient(painter, left, right, bands.UpperTop, bands.Middle,
                 colour(m_hovered ? kUpperTopHover : kUpperTop),
                 colour(m_hovered ? kUpperBottomHover : kUpperBottom));
    FillGradient(painter, left, right, bands.Middle, bands.BandTop,
                 colour(m_hovered ? kLowerTopHover : kLowerTop),
                 colour(m_hovered ? kLowerBottomHover : kLowerBottom));
    painter.fillRect(left, bands.BandTop, right - left, bands.Bottom - bands.BandTop,
                     colour(m_hovered ? kBandHover : kBand));

    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The lighter outline, shifted one pixel right and down, is drawn first and the Mid outline
    // over it, which gives an etched edge.
    const QRect outline = box.adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRoundedRect(outline.translated(1, 1), 2.5, 2.5);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRoundedRect(outline, 2.5, 2.5);
    painter.restore();
}

void CRibbonFrame::OnMouseMove(const QPoint& point) {
    const bool inside = Rect().contains(point);
    // Hover state is unchanged, so nothing is repainted on ordinary moves within or outside the
    // box.
    if (inside == m_hovered)
        return;
    m_hovered = inside;
    Invalidate(Rect());
}

void CRibbonFrame::Invalidate(const QRect& rect) {
    // Widened by one pixel right and down so the repaint also covers the lighter outline, which is
    // drawn from a rectangle shifted that way.
    update(rect.adjusted(0, 0, 1, 1));
}

void CRibbonFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Draw(painter);
}

void CRibbonFrame::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void CRibbonFrame::mousePressEvent(QMouseEvent* event) {
    // Only the left button reaches the hooks; other buttons go only to the base class.
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void CRibbonFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
    QWidget::mouseReleaseEvent(event);
}

void CRibbonFrame::enterEvent(QEnterEvent* event) {
    // The entry point is tested at once, so the box lights up without waiting for a first move.
    OnMouseMove(event->position().toPoint());
    QWidget::enterEvent(event);
}

void CRibbonFrame::leaveEvent(QEvent* event) {
    // Nothing is under the mouse once it has left the box's widget.
    OnMouseMove(QPoint(-1, -1));
    QWidget::leaveEvent(event);
}
