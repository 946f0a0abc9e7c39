#pragma once
// The numbers of a ribbon box: where its caption strip and its two body
// gradients lie, and the colour of each gradient row. Rectangles are x, y,
// width, height; a bottom edge as the drawing code counts it is y() + height().

#include <QColor>
#include <QRect>

// The bands of a box: caption strip (shrunk by 1 pixel each way), upper and
// lower body gradients, and the bottom band of 6 pixels.
struct BoxBands {
    QRect Strip;
    int UpperTop = 0; // strip bottom
    int Middle = 0;   // between the gradients
    int BandTop = 0;  // bottom - 6
    int Bottom = 0;
};
BoxBands ComputeBoxBands(const QRect& box, int captionTextHeight);

// Row k of the n + 1 rows of a gradient: start + k * (end - start) / n per
// channel, truncated; a single row (n == 0) takes the end colour.
QColor GradientRowColor(const QColor& start, const QColor& end, int k, int n);
