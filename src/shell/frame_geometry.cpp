#include "frame_geometry.h"

#include <algorithm>

FrameGeometry ComputeFrameGeometry(const QSize& screen) {
    FrameGeometry geometry;
    const int width = screen.width() < 1024 ? 800 : 900;
    geometry.StartSize = {width, screen.height() < 768 ? 600 : 700};
    geometry.MinimumSize = {width, screen.height() < 1000 ? 600 : 800};
    // A screen smaller than the window still shows its top-left corner.
    geometry.TopLeft = {std::max(0, (screen.width() - geometry.StartSize.width()) / 2),
                        std::max(0, (screen.height() - geometry.StartSize.height()) / 2)};
    return geometry;
}
