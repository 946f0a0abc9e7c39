/*
 * Pure helpers: glyph sizes per style, and a number's right-aligned glyph indices in a fixed-width
 * field.
 */
#include "digit_layout.h"

#include <algorithm>

QSize DigitGlyphSize(int style) {
    if (style >= 0 && style <= 2)
        return {13, 19};
    if (style == 3)
        return {12, 15};
    if (style >= 4 && style <= 6)
        return {18, 26};
    return {};
}

QString DigitValueText(double value, int decimals) {
    // Negative decimals count as 0: 3.14159 with 2 gives "3.14", and with -1 gives "3".
    return QString::number(value, 'f', std::max(decimals, 0));
}

int DigitGlyphIndex(QChar ch) {
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
        return ch.unicode() - '0';
    if (ch == QLatin1Char(':'))
        return kDigitColonGlyph;
    if (ch == QLatin1Char('-'))
        return kDigitMinusGlyph;
    if (ch == QLatin1Char('.'))
        return kDigitPointGlyph;
    return kDigitBlankGlyph;
}

std::vector<int> LayoutDigits(const QString& valueText, int digitCount) {
    digitCount = std::max(digitCount, 0);
    std::vector<int> glyphs(digitCount, kDigitBlankGlyph);
    // Example: "12.5" in 6 positions gives [10, 10, 1, 2, 13, 5]; "123456" in 4 positions keeps
    // "1234".
    const int shown = std::min<int>(valueText.size(), digitCount);
    const int first = digitCount - shown;
    for (int i = 0; i < shown; ++i)
        glyphs[first + i] = DigitGlyphIndex(valueText[i]);
    return glyphs;
}
