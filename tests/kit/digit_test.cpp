// The digit display: field layout, value text, strips and drawing.

#include "kit/digit.h"
#include "kit/digit_layout.h"
#include "kit/digit_static.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Every position to the left of a right-aligned value is padded with this glyph index.
constexpr int B = kDigitBlankGlyph;

// One value shown with a given count of decimals, laid into a field of digitCount positions, and
// the glyph index expected at each position from left to right.
struct LayoutCase {
    double value;
    int decimals;
    int digitCount;
    std::vector<int> glyphs;
};

TEST(DigitLayout, RightAlignsPadsAndCuts) {
    const LayoutCase cases[] = {
        {12345, 0, 8, {B, B, B, 1, 2, 3, 4, 5}},
        {-12.5, 2, 8, {B, B, 12, 1, 2, 13, 5, 0}},
        {1234567.25, 2, 5, {1, 2, 3, 4, 5}}, // longer than the field: its first characters
        {0, 0, 3, {B, B, 0}},
    };
    // Each case goes through both DigitValueText and LayoutDigits, so a failure is reported
    // together with the value that caused it.
    for (const LayoutCase& c : cases)
        EXPECT_EQ(LayoutDigits(DigitValueText(c.value, c.decimals), c.digitCount), c.glyphs)
            << c.value;
    EXPECT_EQ(DigitGlyphIndex(QLatin1Char(':')), kDigitColonGlyph);
    // A character that has no glyph of its own shows as blank.
    EXPECT_EQ(DigitGlyphIndex(QLatin1Char('x')), B);
}

TEST(DigitLayout, GlyphSizesOfTheSevenStyles) {
    // These are indexed by style: styles 0 to 2 share one size and styles 4 to 6 share a larger
    // one.
    const QSize expected[] = {{13, 19}, {13, 19}, {13, 19}, {12, 15}, {18, 26}, {18, 26}, {18, 26}};
    for (int style = 0; style < kDigitStyleCount; ++style)
        EXPECT_EQ(DigitGlyphSize(style), expected[style]) << style;
    // A style one past the last known style gives an empty size.
    EXPECT_TRUE(DigitGlyphSize(7).isEmpty());
}

TEST(Digit, StripsHoldFourteenDistinctGlyphsAndSameStyleKeepsTheStrip) {
    CDigit digit;
    for (int style = 0; style < kDigitStyleCount; ++style) {
        digit.SetDigitStyle(style);
        // The strip places every glyph side by side in a single row, so its width is one glyph
        // width times kDigitGlyphCount.
        EXPECT_EQ(digit.Strip().width(), DigitGlyphSize(style).width() * kDigitGlyphCount);
        EXPECT_EQ(digit.GlyphWidth(), DigitGlyphSize(style).width());
        EXPECT_EQ(digit.GlyphHeight(), DigitGlyphSize(style).height());
        QList<QImage> glyphs;
        for (int i = 0; i < kDigitGlyphCount; ++i)
            glyphs << digit.Strip().copy(i * digit.GlyphWidth(), 0, digit.GlyphWidth(),
                                         digit.GlyphHeight());
        for (int i = 0; i < kDigitGlyphCount; ++i)
            for (int j = i + 1; j < kDigitGlyphCount; ++j)
                EXPECT_NE(glyphs[i], glyphs[j]) << "style " << style << " glyphs " << i << j;
    }
    // The loop ends on style 6. Setting style 6 again leaves the cache key unchanged, which shows
    // the strip was not rebuilt.
    const qint64 key = digit.Strip().cacheKey();
    digit.SetDigitStyle(6);
    EXPECT_EQ(digit.Strip().cacheKey(), key);
}

TEST(Digit, DrawsEachPositionFromItsGlyph) {
    CDigit digit;
    QImage canvas(200, 40, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        digit.DrawDigits(painter); // no style yet: nothing
    }
    EXPECT_EQ(canvas.pixel(5, 5), QColor(Qt::white).rgb());

    digit.SetDigitStyle(4);
    digit.SetDigitCount(8);
    digit.SetDecimals(0);
    digit.SetValue(12345);
    {
        QPainter painter(&canvas);
        digit.DrawDigits(painter);
    }
    // Positions are drawn from (1, 1), one pixel inside a frame, and each one is w pixels wide.
    const int w = digit.GlyphWidth(), h = digit.GlyphHeight();
    const std::vector<int> expected = {B, B, B, 1, 2, 3, 4, 5};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(canvas.copy(1 + i * w, 1, w, h), digit.Strip().copy(expected[i] * w, 0, w, h))
            << "position " << i;
}

TEST(DigitStatic, StartsWithTheLedStyleAndFramesTheField) {
    CDigitStatic display;
    EXPECT_EQ(display.Digit().DigitStyle(), 3);
    EXPECT_EQ(display.Digit().DigitCount(), 19);
    display.SetDigitStyle(5);
    display.SetDigitCount(8);
    // Style 5 glyphs are 18 by 26, so eight positions plus two pixels of frame on each axis give
    // 146 by 28.
    EXPECT_EQ(display.sizeHint(), QSize(8 * 18 + 2, 26 + 2));
}

} // namespace
