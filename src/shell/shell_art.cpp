/*
 * Draws the shell's small pictures at run time. Render makes a transparent pixmap sized for the
 * pixel density and passes a painter to a drawing function, and each picture supplies that
 * function, drawing in logical pixels.
 */
#include "shell_art.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

QPixmap CShellArt::Render(const QSize& size, qreal dpr,
                          const std::function<void(QPainter&)>& draw) {
    // The pixmap holds size times dpr device pixels, and the ratio set next lets the drawing use
    // logical units: a 16 x 16 key at dpr 1.5 becomes a 24 x 24 bitmap.
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    // The content of a new pixmap is undefined, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter);
    return pixmap;
}

QPixmap CShellArt::LoginKey(bool hover, qreal dpr) {
    return Render(QSize(16, 16), dpr, [hover](QPainter& p) {
        const QColor metal = hover ? QColor(230, 60, 40) : QColor(30, 90, 200);
        p.setPen(QPen(metal, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // A ring forms the key's bow, a shaft runs down to the lower right corner, and two short
        // teeth cross the shaft.
        p.drawEllipse(QPointF(5, 6), 3.4, 3.4);
        p.drawLine(QPointF(7.6, 8.4), QPointF(14, 14.2));
        p.drawLine(QPointF(11.2, 11.6), QPointF(13.2, 9.8));
        p.drawLine(QPointF(12.9, 13.2), QPointF(14.6, 11.6));
    });
}

QPixmap CShellArt::TipBackground(const QSize& size, qreal dpr) {
    return Render(size, dpr, [size](QPainter& p) {
        const QRectF all(0, 0, size.width(), size.height());
        QLinearGradient body(0, 0, 0, size.height());
        body.setColorAt(0, QColor(96, 40, 86));
        body.setColorAt(0.28, QColor(70, 26, 66));
        body.setColorAt(1, QColor(38, 14, 44));
        p.fillRect(all, body);
        // A lighter title band and a thin light rim.
        QLinearGradient band(0, 0, 0, 30);
        band.setColorAt(0, QColor(255, 255, 255, 60));
        band.setColorAt(1, QColor(255, 255, 255, 10));
        p.fillRect(QRectF(0, 0, size.width(), 30), band);
        p.setPen(QPen(QColor(240, 170, 200), 1));
        p.setBrush(Qt::NoBrush);
        // The rectangle is inset by half a pixel so the one-pixel rim lands on whole pixels inside
        // the edge.
        p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    });
}

QPixmap CShellArt::TipButton(bool hover, qreal dpr) {
    return Render(QSize(73, 21), dpr, [hover](QPainter& p) {
        // This frame is inset by half a pixel in the 73 x 21 pixmap so the rounded rim's one-pixel
        // pen stays sharp and is not cut off.
        const QRectF frame(0.5, 0.5, 72, 20);
        QLinearGradient fill(0, 0, 0, 21);
        fill.setColorAt(0, hover ? QColor(255, 214, 230) : QColor(238, 176, 204));
        fill.setColorAt(1, hover ? QColor(236, 136, 178) : QColor(186, 92, 140));
        p.setPen(QPen(hover ? QColor(255, 240, 246) : QColor(255, 206, 226), 1));
        p.setBrush(fill);
        p.drawRoundedRect(frame, 9, 9);
        QFont font(QStringLiteral("黑体"));
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.setPen(hover ? QColor(120, 0, 50) : QColor(70, 10, 40));
        p.drawText(frame, Qt::AlignCenter, QStringLiteral("我知道啦!"));
    });
}
