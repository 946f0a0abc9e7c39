#pragma once
// The numbers of the main view: where the picture box, the toolbox, the
// page area and the pages go for a client size, where each toolbox button
// and its selection tab lie, and the colour rows of a box's gradients.
// Rectangles are x, y, width, height; a right or bottom edge as the drawing
// code counts it is x() + width() or y() + height().

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

struct ViewLayout {
    QRect PictureBox;  // 2, 2 to 162, 102
    QRect Toolbox;     // 2, 104 to 162, height - 2
    QRect PageArea;    // 164, 2 to width - 2, height - 2: joined to the selection tab
    QRect PageRect;    // 168, 6, width - 174 x height - 12: every page window
    QRect PictureArea; // the picture box less 4 pixels, 20 at the top (caption)
};

ViewLayout ComputeViewLayout(const QSize& client);

// Buttons of the given size in columns (0: as many as fit, at least 1),
// spread evenly across the toolbox; the first row is row 1.
std::vector<QRect> LayoutToolButtons(const QRect& toolbox, int columns, int count,
                                     const QSize& button);

// The selected button's tab: 5 pixels more to the left, top and bottom,
// 26 more to the right, so that it reaches into the page area.
QRect SelectionTabRect(const QRect& button);

// Where a sprite cell is drawn for a button.
QPoint SpriteCellOrigin(const QRect& button, const QSize& cell);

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
