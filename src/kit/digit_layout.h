#pragma once
// Which glyph of a digit strip goes where: the value text of a number and
// its right-aligned field of a fixed number of character positions.

#include <QSize>
#include <QString>
#include <vector>

// A strip holds 14 glyphs: 0-9 the digits, then blank, ":", "-" and ".".
inline constexpr int kDigitGlyphCount = 14;
inline constexpr int kDigitBlankGlyph = 10;
inline constexpr int kDigitColonGlyph = 11;
inline constexpr int kDigitMinusGlyph = 12;
inline constexpr int kDigitPointGlyph = 13;
inline constexpr int kDigitStyleCount = 7;
inline constexpr int kMaxDigitCount = 19;

// Glyph size of a style 0-6; an empty size for any other number.
QSize DigitGlyphSize(int style);

// The number in fixed-point with the given decimals.
QString DigitValueText(double value, int decimals);

// The glyph index of a character; anything unknown draws blank.
int DigitGlyphIndex(QChar ch);

// Glyph indices of the digitCount positions: the text right-aligned and
// padded with blanks on the left, or its first digitCount characters when
// it is longer.
std::vector<int> LayoutDigits(const QString& valueText, int digitCount);
