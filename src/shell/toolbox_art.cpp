/*
 * Paints the cells of the toolbox column. Each button index has a label, an emblem colour and a
 * glyph, and each cell is drawn in the Normal, Hover or Selected row. DrawCell checks the index
 * and row and turns on antialiasing. DrawCellFace lays out the face, the emblem disc and the
 * label, and DrawGlyph adds the white sign inside the disc. Both tables and the glyph switch use
 * one index, so a button's entries must sit at the same position in each.
 */
#include "toolbox_art.h"

#include "kit/ui_colours.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

namespace {

// These are UTF-8 literals that Label turns into QString; their order is the button index.
const std::array<const char*, CToolboxArt::kButtons> kLabels = {
    "基本信息", "加油记录", "维修记录", "保养记录", "事故记录", "日常杂费",
    "爱车用品", "爱车日志", "提醒事项", "分析统计", "充电记录"};

// One colour per emblem, so the column reads at a glance.
const std::array<QColor, CToolboxArt::kButtons> kEmblemColours = {
    QColor(46, 124, 214), QColor(232, 128, 24), QColor(112, 118, 132), QColor(36, 156, 112),
    QColor(214, 58, 48),  QColor(204, 150, 20), QColor(168, 78, 190),  QColor(60, 120, 170),
    QColor(222, 96, 136), QColor(28, 150, 170), QColor(92, 168, 36)};

// The white glyph of emblem index inside a 14 x 14 box at the origin.
void DrawGlyph(QPainter& p, int index) {
    const QColor white(255, 255, 255);
    // This is the default stroke for outline glyphs; the filled glyphs switch to a brush and no
    // pen themselves.
    p.setPen(QPen(white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (index) {
    case 0: { // information: "i"
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(7, 3), 1.5, 1.5);
        p.drawRoundedRect(QRectF(5.8, 5.6, 2.4, 7.6), 1, 1);
        break;
    }
    case 1: { // fuel pump
        p.drawRoundedRect(QRectF(2, 2, 6.5, 11), 1, 1);
        p.setBrush(white);
        p.drawRect(QRectF(3.4, 3.6, 3.7, 3));
        p.setBrush(Qt::NoBrush);
        QPainterPath hose;
        hose.moveTo(8.5, 4);
        hose.lineTo(11, 6);
        hose.lineTo(11, 11);
        hose.quadTo(11, 12.5, 12.3, 12.2);
        hose.lineTo(12.6, 5);
        p.drawPath(hose);
        break;
    }
    case 2: { // wrench
        p.setPen(QPen(white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 12), QPointF(8.6, 6.4));
        p.setPen(QPen(white, 1.8));
        // Angles are in sixteenths of a degree: the arc starts at -60 degrees and runs 260,
        // leaving a gap that forms the wrench's jaw.
        p.drawArc(QRectF(7, 1, 6.5, 6.5), -60 * 16, 260 * 16);
        break;
    }
    case 3: { // oil drop
        QPainterPath drop;
        drop.moveTo(7, 1);
        drop.cubicTo(9, 5, 12, 7, 12, 9.4);
        drop.cubicTo(12, 12.2, 9.7, 13.6, 7, 13.6);
        drop.cubicTo(4.3, 13.6, 2, 12.2, 2, 9.4);
        // The four curves mirror each other about x = 7 and close the drop at its tip.
        drop.cubicTo(2, 7, 5, 5, 7, 1);
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawPath(drop);
        break;
    }
    case 4: { // warning triangle
        QPainterPath tri;
        tri.moveTo(7, 1.2);
        tri.lineTo(13.2, 12.6);
        tri.lineTo(0.8, 12.6);
        tri.closeSubpath();
        p.drawPath(tri);
        // The line and the dot form the exclamation mark inside the outlined triangle.
        p.drawLine(QPointF(7, 5.2), QPointF(7, 8.6));
        p.drawPoint(QPointF(7, 10.8));
        break;
    }
    case 5: { // coin with a yuan sign
        p.drawEllipse(QPointF(7, 7), 5.8, 5.8);
        p.setPen(QPen(white, 1.3, Qt::SolidLine, Qt::RoundCap));
        // Two strokes meet at (7, 6.8), a stem runs down from there, and two bars cross the stem,
        // making the yuan sign.
        p.drawLine(QPointF(4.6, 3.8), QPointF(7, 6.8));
        p.drawLine(QPointF(9.4, 3.8), QPointF(7, 6.8));
        p.drawLine(QPointF(7, 6.8), QPointF(7, 10.8));
        p.drawLine(QPointF(4.8, 7.4), QPointF(9.2, 7.4));
        p.drawLine(QPointF(4.8, 9.2), QPointF(9.2, 9.2));
        break;
    }
    case 6: { // shopping bag
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(2, 5, 10, 8.4), 1.2, 1.2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(white, 1.4));
        p.drawArc(QRectF(4.4, 1.4, 5.2, 7), 0, 180 * 16);
        break;
    }
    case 7: { // notebook
        p.drawRoundedRect(QRectF(2.5, 1.5, 9, 11.5), 1, 1);
        p.setPen(QPen(white, 1.1));
        for (qreal y : {4.6, 7.2, 9.8})
            p.drawLine(QPointF(4.6, y), QPointF(9.6, y));
        break;
    }
    case 8: { // bell
        QPainterPath bell;
        bell.moveTo(2, 11);
        bell.quadTo(3.6, 9.6, 3.6, 6.6);
        bell.cubicTo(3.6, 3.6, 5.2, 2.2, 7, 2.2);
        bell.cubicTo(8.8, 2.2, 10.4, 3.6, 10.4, 6.6);
        bell.quadTo(10.4, 9.6, 12, 11);
        bell.closeSubpath();
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawPath(bell);
        p.drawEllipse(QPointF(7, 12.4), 1.5, 1.3);
        p.drawEllipse(QPointF(7, 1.6), 1, 1);
        break;
    }
    case 10: { // charging plug: a lightning bolt on the plug's body, prongs above
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(4.2, 0.8, 1.6, 3.2));
        p.drawRect(QRectF(8.2, 0.8, 1.6, 3.2));
        p.drawRoundedRect(QRectF(2.4, 3.6, 9.2, 6.4), 1.6, 1.6);
        p.drawRect(QRectF(6.1, 9.6, 1.8, 4));
        QPainterPath bolt;
        bolt.moveTo(7.9, 4.4);
        bolt.lineTo(5.2, 7.3);
        bolt.lineTo(7, 7.3);
        bolt.lineTo(6.1, 9.4);
        bolt.lineTo(8.8, 6.4);
        bolt.lineTo(7, 6.4);
        bolt.closeSubpath();
        // The bolt is filled with a darkened tone of this button's own emblem colour so it shows
        // on the white plug body.
        p.setBrush(kEmblemColours[10].darker(115));
        p.drawPath(bolt);
        break;
    }
    // This case is reached by index 9 and by any index without a case of its own.
    default: { // bar chart
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(2, 8, 2.6, 5));
        p.drawRect(QRectF(5.7, 4, 2.6, 9));
        p.drawRect(QRectF(9.4, 1.5, 2.6, 11.5));
        break;
    }
    }
}

void DrawCellFace(QPainter& p, int index, int row) {
    // The button face lies 2 pixels below the cell top (the cell is drawn
    // 2 pixels above the button).
    const QRectF face(3, 4, 112, 33);
    // A normal and a hovered button show the box's body through their face,
    // which is dark under a dark palette: their labels turn light there.
    const bool dark = DarkSchemeActive();
    // A normal cell draws no face of its own, so whatever lies beneath shows through.
    if (row != CToolboxArt::Normal) {
        QLinearGradient glow(0, face.top(), 0, face.bottom());
        if (row == CToolboxArt::Hover) {
            // In a dark scheme the hover glow is much fainter: alpha goes from 50 down to 20,
            // rather than from 150 down to 60.
            glow.setColorAt(0, QColor(255, 255, 255, dark ? 50 : 150));
            glow.setColorAt(1, QColor(255, 255, 255, dark ? 20 : 60));
            p.setPen(QPen(QColor(150, 185, 220), 1));
        } else {
            glow.setColorAt(0, QColor(255, 255, 255, 235));
            glow.setColorAt(1, QColor(222, 236, 250, 235));
            p.setPen(QPen(QColor(110, 150, 200), 1));
        }
        p.setBrush(glow);
        // The rectangle is inset by half a pixel so the one-pixel border lands on whole pixels.
        p.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }

    // Emblem: a coloured disc with a white glyph.
    const QColor colour = kEmblemColours[static_cast<std::size_t>(index)];
    // With the face at (3, 4, 112, 33), the disc is centred at (20, 20.5).
    const QPointF centre(face.left() + 17, face.center().y());
    const qreal radius = row == CToolboxArt::Selected ? 11.5 : 11;
    // The gradient's centre sits up and to the left of the disc and reaches 1.6 radii out, giving
    // a highlight toward the top left.
    QRadialGradient disc(centre - QPointF(3, 4), radius * 1.6);
    disc.setColorAt(0, colour.lighter(row == CToolboxArt::Normal ? 135 : 155));
    disc.setColorAt(1, colour.darker(row == CToolboxArt::Selected ? 125 : 110));
    p.setPen(QPen(colour.darker(150), 0.8));
    p.setBrush(disc);
    p.drawEllipse(centre, radius, radius);
    p.save();
    // This moves the origin so DrawGlyph's 14 x 14 box is centred on the disc, here at (13, 13.5).
    // save and restore undo the move, along with the glyph's pen and brush, before the label is
    // drawn.
    p.translate(centre - QPointF(7, 7));
    DrawGlyph(p, index);
    p.restore();

    QFont font(QStringLiteral("黑体"));
    font.setPixelSize(15);
    font.setBold(row == CToolboxArt::Selected);
    p.setFont(font);
    // The selected face is white in both forms: its label stays dark red.
    const QColor text =
        row == CToolboxArt::Normal  ? (dark ? QColor(214, 226, 240) : QColor(30, 52, 84))
        : row == CToolboxArt::Hover ? (dark ? QColor(150, 196, 255) : QColor(0, 84, 196))
                                    : QColor(150, 24, 24);
    p.setPen(text);
    // The label starts 34 pixels into the face, past the disc, and is 74 pixels wide, so it ends 4
    // pixels inside the face's right edge.
    p.drawText(QRectF(face.left() + 34, face.top(), face.width() - 38, face.height()),
               Qt::AlignVCenter | Qt::AlignLeft, CToolboxArt::Label(index));
}

} // namespace

QString CToolboxArt::Label(int index) {
    if (index < 0 || index >= kButtons)
        return {};
    return QString::fromUtf8(kLabels[static_cast<std::size_t>(index)]);
}

void CToolboxArt::DrawCell(QPainter& painter, int index, int row) {
    // An index or row out of range paints nothing; rows are compared as ordered values from Normal
    // to Selected.
    if (index < 0 || index >= kButtons || row < Normal || row > Selected)
        return;
    // These hints stay set on the caller's painter after the call.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawCellFace(painter, index, row);
}
