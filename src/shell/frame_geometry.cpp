/*
 * Works out the main window's start size, minimum size and centred corner from the available area.
 */
#include "frame_geometry.h"

#include <algorithm>

FrameGeometry ComputeFrameGeometry(const QRect& available) {
    FrameGeometry geometry;
    // The room is the area less the decoration, and never smaller than 1×1. For example, 960×540
    // gives a room of 952×504, so the start size of 800×600 becomes 800×504 and the corner sits at
    // an offset of (76, 0).
    const QSize room = (available.size() - kFrameDecoration).expandedTo(QSize(1, 1));
    const int width = available.width() < 1024 ? 800 : 900;
    geometry.StartSize = QSize(width, available.height() < 768 ? 600 : 700).boundedTo(room);
    geometry.MinimumSize = QSize(width, available.height() < 1000 ? 600 : 800).boundedTo(room);
    geometry.TopLeft = available.topLeft() +
                       QPoint(std::max(0, (room.width() - geometry.StartSize.width()) / 2),
                              std::max(0, (room.height() - geometry.StartSize.height()) / 2));
    return geometry;
}
