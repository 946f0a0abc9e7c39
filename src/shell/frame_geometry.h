#pragma once
// The main window's place and size, decided by the screen's available area
// (the screen less the desktop's panels): a start size centred in it, and a
// minimum size that the window is first shown at (its top-left corner stays
// where the centring put it). On a small screen (a 1920×1080 one at twice
// the scale is 960×540) both shrink to what the area holds.

#include <QPoint>
#include <QRect>
#include <QSize>

struct FrameGeometry {
    QPoint TopLeft;
    QSize StartSize;   // 800 or 900 wide, 600 or 700 high
    QSize MinimumSize; // 800 or 900 wide, 600 or 800 high
};

// What the window manager adds around the window (title bar, borders),
// kept free in the available area.
inline constexpr QSize kFrameDecoration{8, 36};

FrameGeometry ComputeFrameGeometry(const QRect& available);
