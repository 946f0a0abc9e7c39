/*
 * Paints the 14-glyph strip of a seven-segment style and draws a number from it. SetDigitStyle
 * builds the strip once per style and takes the glyph size from it. SetValue turns the number into
 * text with the current decimals. DrawDigits maps that text through LayoutDigits to glyph indices
 * and copies each glyph's slice of the strip; until a valid style is set the strip is null and
 * nothing is drawn.
 */
#include "digit.h"

#include "digit_layout.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <array>

namespace {

struct DigitLook {
    QColor background;
    QColor lit;
    QColor unlit; // the faint shape of a segment that is off
};

// Styles 1 and 5 share colours, as do 2 and 6, and differ only in glyph size; 3 has its own
// colours; any other number, 0 and 4 included, takes the default.
DigitLook LookOf(int style) {
    const QColor olive(150, 160, 98);
    const QColor oliveUnlit(138, 148, 90);
    switch (style) {
    case 1:
    case 5:
        return {olive, QColor(190, 20, 20), oliveUnlit};
    case 2:
    case 6:
        return {olive, QColor(20, 40, 170), oliveUnlit};
    case 3:
        return {Qt::black, QColor(40, 255, 90), QColor(0, 48, 16)};
    default:
        return {olive, QColor(16, 20, 8), oliveUnlit};
    }
}

// Segments a (top), b (upper right), c (lower right), d (bottom),
// e (lower left), f (upper left), g (middle) lit for each digit.
constexpr std::array<unsigned char, 10> kDigitSegments = {
    0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
    0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111};
constexpr unsigned char kMinusSegments = 0b1000000;

// The seven segment shapes of a glyph cell of w x h pixels.
std::array<QPolygonF, 7> SegmentShapes(double w, double h) {
    // The stroke is a sixth of the glyph width but at least 2 px: a 13 px glyph gives about 2.17,
    // a 12 px glyph gives 2.
    const double t = std::max(2.0, w / 6.0); // stroke
    const double half = t / 2;
    const double left = 1.5, right = w - 2.5, top = 1.5, bottom = h - 1.5;
    const double middle = (top + bottom) / 2;
    auto across = [&](double y) {
        return QPolygonF({{left + half, y},
                          {left + t, y - half},
                          {right - t, y - half},
                          {right - half, y},
                          {right - t, y + half},
                          {left + t, y + half}});
    };
    auto down = [&](double x, double y0, double y1) {
        return QPolygonF({{x, y0 + half},
                          {x + half, y0 + t},
                          {x + half, y1 - t},
                          {x, y1 - half},
                          {x - half, y1 - t},
                          {x - half, y0 + t}});
    };
    // The order matches the bits of kDigitSegments: shapes[s] is lit by bit s, from a at bit 0 to
    // g at bit 6.
    return {across(top + half),
            down(right - half, top + half, middle),
            down(right - half, middle, bottom - half),
            across(bottom - half),
            down(left + half, middle, bottom - half),
            down(left + half, top + half, middle),
            across(middle)};
}

void PaintGlyph(QPainter& painter, int glyph, const QSize& size, const DigitLook& look) {
    const auto shapes = SegmentShapes(size.width(), size.height());
    unsigned char lit = 0;
    // Blank, colon and point light no segment, so all seven are drawn in the faint unlit colour;
    // colon and point then add their dots.
    if (glyph >= 0 && glyph <= 9)
        lit = kDigitSegments[glyph];
    else if (glyph == kDigitMinusGlyph)
        lit = kMinusSegments;
    for (int s = 0; s < 7; ++s) {
        painter.setBrush(lit & (1u << s) ? look.lit : look.unlit);
        painter.drawPolygon(shapes[s]);
    }
    // Dots are one stroke square and centred across; the colon's sit at 30% and 70% of the height,
    // the point at the bottom.
    const double dot = std::max(2.0, size.width() / 6.0);
    const double x = size.width() / 2.0 - dot / 2;
    if (glyph == kDigitColonGlyph) {
        painter.setBrush(look.lit);
        painter.drawRect(QRectF(x, size.height() * 0.3 - dot / 2, dot, dot));
        painter.drawRect(QRectF(x, size.height() * 0.7 - dot / 2, dot, dot));
    } else if (glyph == kDigitPointGlyph) {
        painter.setBrush(look.lit);
        painter.drawRect(QRectF(x, size.height() - 1.5 - dot, dot, dot));
    }
}

// The 14 glyphs of a style side by side.
QImage PaintStrip(int style) {
    const QSize glyph = DigitGlyphSize(style);
    const DigitLook look = LookOf(style);
    QImage strip(glyph.width() * kDigitGlyphCount, glyph.height(), QImage::Format_RGB32);
    strip.fill(look.background);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < kDigitGlyphCount; ++i) {
        painter.save();
        painter.translate(i * glyph.width(), 0);
        // Segments lean a little, as on a real display.
        painter.shear(-0.08, 0);
        // shear(-0.08, 0) moves each point left by 0.08 y, so the glyph's bottom shifts left by
        // 0.08 h; moving right by half of that centres the lean. With h = 19 the bottom moves 1.52
        // px left and the whole glyph 0.76 px right.
        painter.translate(glyph.height() * 0.04, 0);
        PaintGlyph(painter, i, glyph, look);
        painter.restore();
    }
    return strip;
}

} // namespace

void CDigit::SetDigitStyle(int style) {
    // An empty glyph size marks an unknown style, which leaves the current style and strip
    // untouched.
    if (style == m_style || DigitGlyphSize(style).isEmpty())
        return;
    m_style = style;
    m_strip = PaintStrip(style);
    m_glyphWidth = m_strip.width() / kDigitGlyphCount;
    m_glyphHeight = m_strip.height();
}

void CDigit::SetValue(double value) {
    m_valueText = DigitValueText(value, m_decimals);
}

void CDigit::SetDigitCount(int count) {
    m_digitCount = std::clamp(count, 0, kMaxDigitCount);
}

void CDigit::DrawDigits(QPainter& painter) const {
    if (m_strip.isNull())
        return;
    const std::vector<int> glyphs = LayoutDigits(m_valueText, m_digitCount);
    // Glyph i is drawn at x = 1 + i x width, y = 1, leaving a one-pixel border; its source is slot
    // glyphs[i] of the strip.
    for (int i = 0; i < static_cast<int>(glyphs.size()); ++i)
        painter.drawImage(QPoint(1 + i * m_glyphWidth, 1), m_strip,
                          QRect(glyphs[i] * m_glyphWidth, 0, m_glyphWidth, m_glyphHeight));
}
