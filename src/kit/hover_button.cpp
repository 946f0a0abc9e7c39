/*
 * Draws a button from a pixmap that swaps to a hover pixmap and a hover text colour while the
 * pointer is inside. Enter and leave events flip the hovered flag and repaint. Sizing and painting
 * measure images in logical pixels, so a pixmap with a device pixel ratio gets its drawn size. A
 * text label sits beside the image, and the pair is centred together.
 */
#include "hover_button.h"

#include <QPainter>

namespace {

constexpr int kSpacing = 4;

// Size in device-independent pixels: a 64×32 pixmap with ratio 2 gives 32×16.
QSize LogicalSize(const QPixmap& pixmap) {
    return (QSizeF(pixmap.size()) / pixmap.devicePixelRatio()).toSize();
}

} // namespace

CHoverButton::CHoverButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void CHoverButton::SetImages(const QPixmap& normal, const QPixmap& hover) {
    m_normal = normal;
    m_hover = hover;
    updateGeometry();
    update();
}

void CHoverButton::SetTextColors(const QColor& normal, const QColor& hover) {
    m_textNormal = normal;
    m_textHover = hover;
    update();
}

QSize CHoverButton::sizeHint() const {
    const QSize image = LogicalSize(m_normal);
    if (text().isEmpty())
        return image;
    // The label is measured with mnemonics applied, as paintEvent draws it.
    const QSize label = fontMetrics().size(Qt::TextShowMnemonic, text());
    const int imageWidth = image.isEmpty() ? 0 : image.width() + kSpacing;
    // Example: a 20×20 image and 50×14 text give 20+4+50+12 = 86 wide and max(20,14)+8 = 28 tall.
    return {imageWidth + label.width() + 12, std::max(image.height(), label.height()) + 8};
}

void CHoverButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without a hover pixmap, the normal one stays while hovered and only the text colour changes.
    const QPixmap& image = (m_hovered && !m_hover.isNull()) ? m_hover : m_normal;
    // While pressed, everything is drawn one pixel right and down.
    const int shift = isDown() ? 1 : 0;
    if (text().isEmpty()) {
        painter.drawPixmap(rect().translated(shift, shift), image);
        return;
    }
    // Image and text side by side, centred together.
    const QSize imageSize = LogicalSize(image);
    const QSize label = fontMetrics().size(Qt::TextShowMnemonic, text());
    const int imageWidth = imageSize.isEmpty() ? 0 : imageSize.width() + kSpacing;
    // Centring uses the size of the image actually drawn, so a hover pixmap of another size moves
    // the label.
    int x = (width() - imageWidth - label.width()) / 2 + shift;
    if (!image.isNull()) {
        painter.drawPixmap(QPoint(x, (height() - imageSize.height()) / 2 + shift), image);
        x += imageWidth;
    }
    painter.setPen(m_hovered ? m_textHover : m_textNormal);
    painter.drawText(QRect(x, shift, label.width(), height()),
                     Qt::AlignVCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QPen pen(palette().color(QPalette::Highlight), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void CHoverButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CHoverButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
