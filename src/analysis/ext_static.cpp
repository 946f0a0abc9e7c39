/*
 * Paints a caption: an optional background fill, an optional 16-pixel icon at the left, then
 * single-line text, embossed by default, in a colour kept legible against the palette's window
 * colour. The font is built from the public fields in ApplyFont, which the constructor calls once,
 * so later changes to face, size or style show only after another ApplyFont. Text, colours and
 * alignment are read at every paint.
 */
#include "ext_static.h"

#include "kit/ui_colours.h"

#include <QPainter>

CExtStatic::CExtStatic(const QString& text, QWidget* parent)
    : QWidget(parent), Text(text), BackColor(palette().color(QPalette::Button)) {
    ApplyFont();
}

void CExtStatic::ApplyFont() {
    m_font = QFont(FaceName);
    m_font.setPixelSize(Height);
    m_font.setWeight(Bold ? QFont::Bold : QFont::Normal);
    m_font.setItalic(Italic);
    m_font.setUnderline(Underline);
    m_font.setStyleStrategy(QFont::PreferQuality);
    update();
}

void CExtStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!Transparent)
        p.fillRect(rect(), UseBackBrush ? BackBrushColor : BackColor);
    if (Text.isEmpty())
        return;

    QRect textRect = rect();
    if (!Icon.isNull()) {
        // The icon is centred vertically in a 16 by 16 box, and the text starts at 18, leaving a
        // 2-pixel gap.
        Icon.paint(&p, QRect(0, (height() - 16) / 2, 16, 16));
        textRect.setLeft(18);
    }
    const Qt::Alignment horizontal = Alignment == 1   ? Qt::AlignHCenter
                                     : Alignment == 2 ? Qt::AlignRight
                                                      : Qt::AlignLeft;
    const int flags = horizontal | Qt::AlignVCenter | Qt::TextSingleLine;
    p.setFont(m_font);
    if (Embossed) {
        p.setPen(palette().color(QPalette::Light));
        // A light copy is drawn at (2,-1) and a dark copy at (0,-3); the main text then goes at
        // (1,-2), between the two.
        p.drawText(textRect.translated(2, -1), flags, Text);
        p.setPen(palette().color(QPalette::Dark));
        p.drawText(textRect.translated(0, -3), flags, Text);
        textRect.translate(1, -2);
    }
    // Drawn over the page's background, whose colour the palette carries.
    p.setPen(LegibleOn(SchemeColour(TextColor), palette().color(QPalette::Window)));
    p.drawText(textRect, flags, Text);
}
