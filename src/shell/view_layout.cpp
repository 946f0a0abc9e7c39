/*
 * Turns a client size into the main view's rectangles and places the toolbox buttons.
 * ComputeViewLayout fixes the left column and lets the page area grow with the client;
 * LayoutToolButtons spaces the buttons and closes them up when the box is too short.
 * ViewMinimumSize feeds a zero-height toolbox to the button layout to find the smallest client
 * where every button still fits.
 */
#include "view_layout.h"

#include <algorithm>

namespace {

// FromEdges(2, 2, 162, 102) gives x 2, y 2, width 160, height 100.
QRect FromEdges(int left, int top, int right, int bottom) {
    return {left, top, right - left, bottom - top};
}

// Below the last button's bottom edge inside the toolbox: its selection tab
// (5) and the bottom band (6).
constexpr int kBelowButtonsInBox = 11;
// Closed up: the first button's tab starts under the caption strip (20).
constexpr int kClosedTop = 26;
constexpr int kGap = 5;

} // namespace

ViewLayout ComputeViewLayout(const QSize& client) {
    const int width = client.width();
    const int height = client.height();
    // For an 800 x 600 client: toolbox (2, 104, 160, 494), page rectangle (168, 6, 626, 588),
    // picture area (6, 22, 152, 76).
    ViewLayout layout;
    layout.PictureBox = FromEdges(2, 2, 162, 102);
    layout.Toolbox = FromEdges(2, 104, 162, height - 2);
    layout.PageArea = FromEdges(164, 2, width - 2, height - 2);
    layout.PageRect = QRect(168, 6, width - 174, height - 12);
    layout.PictureArea = FromEdges(layout.PictureBox.x() + 4, layout.PictureBox.y() + 20,
                                   layout.PictureBox.x() + layout.PictureBox.width() - 4,
                                   layout.PictureBox.y() + layout.PictureBox.height() - 4);
    return layout;
}

QSize ViewMinimumSize(int buttonCount, const QSize& button) {
    constexpr int kPageMinimumWidth = 400;
    // Past the last button: its tab and the bottom band, and the margin (2)
    // under the box.
    constexpr int kBelowLastButton = kBelowButtonsInBox + 2;
    // Only the toolbox's x, y and width and the page rectangle's x are used, and none of them
    // depends on the client size.
    const ViewLayout layout = ComputeViewLayout(QSize());
    // A zero-height box always closes up with the pitch clamped to the button height: 11 buttons
    // of 36 run from 130 to 526, so the minimum is 574 x 539.
    const std::vector<QRect> buttons =
        LayoutToolButtons(QRect(layout.Toolbox.x(), layout.Toolbox.y(), layout.Toolbox.width(), 0),
                          1, buttonCount, button);
    const int bottom = buttons.empty() ? layout.Toolbox.y() : buttons.back().bottom() + 1;
    return {layout.PageRect.x() + kPageMinimumWidth + 6, bottom + kBelowLastButton};
}

std::vector<QRect> LayoutToolButtons(const QRect& toolbox, int columns, int count,
                                     const QSize& button) {
    const int left = toolbox.x();
    const int right = toolbox.x() + toolbox.width();
    const int w = button.width();
    const int h = button.height();
    int c = columns;
    if (c == 0)
        c = w > 0 ? (right - left) / w : 1;
    c = std::max(c, 1);
    // Equal gaps at both edges and between columns: a 160-wide box with one 120 column leaves 20
    // on each side, so x is 22 after truncation.
    const double gap = static_cast<double>(right - left - c * w) / (c + 1);
    const int rows = (count + c - 1) / c;
    // The last button's bottom edge when spaced: for a box top of 104, height 36 and 10 rows it is
    // 555, so the box needs a bottom of 566 or more to stay spaced.
    const int spacedBottom = toolbox.y() + kGap + (h + kGap) * rows + h;
    const int boxBottom = toolbox.y() + toolbox.height();
    const bool closed = spacedBottom + kBelowButtonsInBox > boxBottom;
    const int firstTop = closed ? toolbox.y() + kClosedTop : toolbox.y() + kGap + h + kGap;
    int pitch = h + kGap;
    if (closed && rows > 1)
        pitch =
            std::clamp((boxBottom - kBelowButtonsInBox - firstTop - h) / (rows - 1), h, h + kGap);

    std::vector<QRect> rects;
    for (int i = 0; i < count; ++i) {
        const int column = i % c;
        const int row = i / c;
        const int x = static_cast<int>(gap + left + (gap + w) * column);
        rects.emplace_back(x, firstTop + pitch * row, w, h);
    }
    return rects;
}

QRect SelectionTabRect(const QRect& button) {
    // A button at (22, 130, 120, 36) gets the tab (17, 125, 151, 46), whose right edge at 168
    // meets the page rectangle.
    return button.adjusted(-5, -5, 26, 5);
}

QPoint SpriteCellOrigin(const QRect& button, const QSize& cell) {
    // Centres the cell in the button less 3 by 2 pixels, then shifts it by 1: a 120 x 40 cell on a
    // (22, 130, 120, 36) button lands at (22, 128), since -3 / 2 truncates to -1.
    return {button.x() + (button.width() - cell.width() - 3) / 2 + 1,
            button.y() + (button.height() - cell.height() - 2) / 2 + 1};
}
