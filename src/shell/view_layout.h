#pragma once
// The numbers of the main view: where the picture box, the toolbox, the
// page area and the pages go for a client size, and where each toolbox
// button and its selection tab lie.
// Rectangles are x, y, width, height; a right or bottom edge as the drawing
// code counts it is x() + width() or y() + height().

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

// The smallest client that still shows every toolbox button whole (the
// buttons close up as far as they may) and a page wide enough to work in;
// below it the view scrolls.
QSize ViewMinimumSize(int buttonCount, const QSize& button);

// Buttons of the given size in columns (0: as many as fit, at least 1),
// spread evenly across the toolbox; the first row is row 1, rows 5 pixels
// apart. Where those rows would run past the toolbox's bottom band, the
// buttons close up: the first row right under the caption strip, rows as
// far apart as the box allows, at most 5 pixels, at least touching.
std::vector<QRect> LayoutToolButtons(const QRect& toolbox, int columns, int count,
                                     const QSize& button);

// The selected button's tab: 5 pixels more to the left, top and bottom,
// 26 more to the right, so that it reaches into the page area.
QRect SelectionTabRect(const QRect& button);

// Where a sprite cell is drawn for a button.
QPoint SpriteCellOrigin(const QRect& button, const QSize& cell);
