#pragma once
// The main window's place and size, decided by the screen size: a start
// size centred on the screen, and a minimum size that the window is first
// shown at (its top-left corner stays where the centring put it).

#include <QPoint>
#include <QSize>

struct FrameGeometry {
    QPoint TopLeft;
    QSize StartSize;   // 800 or 900 wide, 600 or 700 high
    QSize MinimumSize; // 800 or 900 wide, 600 or 800 high
};

FrameGeometry ComputeFrameGeometry(const QSize& screen);
