/*
 * Paints the settings sheet's page icons and a product picture with QPainter into transparent
 * pixmaps. Each helper draws in fixed coordinates on a 16 by 16 square, except DrawCar, which
 * places every point as a fraction of the rectangle it is given. That lets the same car serve both
 * the 16-pixel icon and ProductPicture at any size. SettingsPageIcon picks one helper per page,
 * and two pages share DrawSheet with different colours.
 */
#include "page_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr int kIconSize = 16;

// A side view of a car filling the rectangle.
void DrawCar(QPainter& p, const QRectF& r, const QColor& body) {
    // The body is an eight-point polygon in fractions of r, with its bottom at 75% of the height
    // and the roof at 12%. Pen widths scale with w: a width of 16 gives an outline pen of about
    // 0.67 and, below, a rim pen of 0.5.
    const qreal w = r.width(), h = r.height();
    QPainterPath shape;
    shape.moveTo(r.left(), r.top() + h * 0.75);
    shape.lineTo(r.left(), r.top() + h * 0.45);
    shape.lineTo(r.left() + w * 0.2, r.top() + h * 0.4);
    shape.lineTo(r.left() + w * 0.32, r.top() + h * 0.12);
    shape.lineTo(r.left() + w * 0.7, r.top() + h * 0.12);
    shape.lineTo(r.left() + w * 0.82, r.top() + h * 0.4);
    shape.lineTo(r.right(), r.top() + h * 0.48);
    shape.lineTo(r.right(), r.top() + h * 0.75);
    shape.closeSubpath();
    p.setPen(QPen(body.darker(150), w / 24));
    p.setBrush(body);
    p.drawPath(shape);

    p.setBrush(QColor(220, 240, 255));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(r.left() + w * 0.36, r.top() + h * 0.18, w * 0.14, h * 0.2));
    p.drawRect(QRectF(r.left() + w * 0.53, r.top() + h * 0.18, w * 0.14, h * 0.2));

    // Each wheel is a circle 32% of the height across, set in 14% of the width from its side with
    // its top at 62%. For the icon's 16 by 12 rectangle at y 2, the wheels are 3.84 across with
    // tops at y 9.44.
    const qreal wheel = h * 0.32;
    p.setBrush(QColor(40, 40, 40));
    p.setPen(QPen(QColor(200, 200, 200), w / 32));
    p.drawEllipse(QRectF(r.left() + w * 0.14, r.top() + h * 0.62, wheel, wheel));
    p.drawEllipse(QRectF(r.right() - w * 0.14 - wheel, r.top() + h * 0.62, wheel, wheel));
}

void DrawSheet(QPainter& p, const QColor& paper, const QColor& lines) {
    p.setPen(QColor(90, 90, 90));
    p.setBrush(paper);
    // Half-pixel coordinates put a one-pixel pen on pixel centres, so antialiased edges stay
    // sharp.
    p.drawRect(QRectF(2.5, 0.5, 11, 15));
    p.setPen(lines);
    // y takes the values 4, 7 and 10, giving three text lines; 13 is past the limit of 12.
    for (int y = 4; y <= 12; y += 3)
        p.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
}

void DrawCoin(QPainter& p) {
    p.setPen(QColor(160, 110, 0));
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(QColor(150, 90, 0), 1.5));
    p.drawLine(QPointF(5, 4), QPointF(8, 8));
    p.drawLine(QPointF(11, 4), QPointF(8, 8));
    p.drawLine(QPointF(8, 8), QPointF(8, 12.5));
    p.drawLine(QPointF(5.5, 8.5), QPointF(10.5, 8.5));
    p.drawLine(QPointF(5.5, 10.5), QPointF(10.5, 10.5));
}

void DrawGear(QPainter& p) {
    const QPointF c(8, 8);
    QPainterPath gear;
    constexpr int kTeeth = 8;
    // Sixteen points at steps of pi/8 alternate between the outer radius 7.5 and the inner radius
    // 5.5, giving eight teeth. Point 0 is (15.5, 8), and point 1 lies on the inner radius at 22.5
    // degrees.
    for (int i = 0; i < kTeeth * 2; ++i) {
        const qreal angle = i * M_PI / kTeeth;
        const qreal radius = (i % 2 == 0) ? 7.5 : 5.5;
        const QPointF point(c.x() + radius * qCos(angle), c.y() + radius * qSin(angle));
        if (i == 0)
            gear.moveTo(point);
        else
            gear.lineTo(point);
    }
    gear.closeSubpath();
    // The centre circle is added to the same path; under the path's default odd-even fill it stays
    // unfilled as a hole.
    gear.addEllipse(c, 2.2, 2.2);
    p.setPen(QColor(60, 70, 90));
    p.setBrush(QColor(140, 155, 180));
    p.drawPath(gear);
}

void DrawDisk(QPainter& p) {
    p.setPen(QColor(20, 50, 110));
    p.setBrush(QColor(50, 100, 190));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
}

void DrawLock(QPainter& p) {
    p.setPen(QPen(QColor(110, 110, 110), 2));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, so 0 to 180*16 draws the upper half of the ellipse
    // as the shackle.
    p.drawArc(QRectF(4, 1.5, 8, 9), 0, 180 * 16);
    p.drawLine(QPointF(4, 6), QPointF(4, 8));
    p.drawLine(QPointF(12, 6), QPointF(12, 8));
    p.setPen(QColor(150, 100, 0));
    p.setBrush(QColor(240, 180, 40));
    p.drawRect(QRectF(2.5, 7.5, 11, 8));
    p.setBrush(QColor(90, 60, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(7, 10, 2, 2));
    p.drawRect(QRectF(7.5, 11, 1, 3));
}

void DrawInfo(QPainter& p) {
    p.setPen(QColor(20, 70, 150));
    p.setBrush(QColor(60, 130, 220));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(7, 3, 2.2, 2.2));
    p.drawRect(QRectF(7, 6.5, 2.2, 6.5));
}

} // namespace

QIcon SettingsPageIcon(SettingsPage page) {
    // The pixmap is filled with transparency before painting, because a new QPixmap's contents are
    // undefined.
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Each page listed here has its own drawing; a page without a case gets the empty transparent
    // pixmap.
    switch (page) {
    case SettingsPage::CarManage:
        DrawCar(p, QRectF(0, 2, 16, 12), QColor(40, 110, 210));
        break;
    case SettingsPage::BaseInfo:
        DrawSheet(p, Qt::white, QColor(40, 110, 210));
        break;
    case SettingsPage::BuyInfo:
        DrawCoin(p);
        break;
    case SettingsPage::Sys:
        DrawGear(p);
        break;
    case SettingsPage::Word:
        DrawSheet(p, QColor(255, 255, 224), QColor(128, 128, 128));
        break;
    case SettingsPage::RestoreData:
        DrawDisk(p);
        break;
    case SettingsPage::SetPwd:
        DrawLock(p);
        break;
    case SettingsPage::About:
        DrawInfo(p);
        break;
    }
    return QIcon(pixmap);
}

// The corner radius (size/6) and the margin (size/8) scale with size. A size of 48 gives a radius
// of 8 and a car rectangle at (6, 12), 36 by 26.4.
QPixmap ProductPicture(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tile(0, 0, 0, size);
    tile.setColorAt(0, QColor(120, 180, 240));
    tile.setColorAt(1, QColor(30, 90, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    const qreal margin = size / 8.0;
    DrawCar(p, QRectF(margin, size * 0.25, size - 2 * margin, size * 0.55), QColor(230, 60, 50));
    return pixmap;
}
