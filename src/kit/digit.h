#pragma once
// A number drawn in the look of a seven-segment LCD or LED counter, glyph by
// glyph from a strip of 14 glyphs that this class paints for its style.

#include <QImage>
#include <QString>

class QPainter;

class CDigit {
public:
    // Nothing when style is the current one or not 0-6; otherwise paints the
    // style's strip and takes the glyph size from it.
    void SetDigitStyle(int style);
    int DigitStyle() const { return m_style; }
    // The value text becomes the number with the current decimals.
    void SetValue(double value);
    void SetDecimals(int decimals) { m_decimals = decimals; }
    int Decimals() const { return m_decimals; }
    // Width of the display in characters, at most 19.
    void SetDigitCount(int count);
    int DigitCount() const { return m_digitCount; }

    int GlyphWidth() const { return m_glyphWidth; }
    int GlyphHeight() const { return m_glyphHeight; }
    const QString& ValueText() const { return m_valueText; }
    const QImage& Strip() const { return m_strip; }

    // Draws the field of digit-count glyphs with its top-left glyph at (1, 1);
    // nothing before a style is chosen.
    void DrawDigits(QPainter& painter) const;

private:
    int m_style = -1;
    int m_decimals = 2;
    int m_digitCount = 19;
    int m_glyphWidth = 0;
    int m_glyphHeight = 0;
    QString m_valueText;
    QImage m_strip;
};
