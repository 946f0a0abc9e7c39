/*
 * Places a box's caption strip and gradient split lines from its rectangle, and interpolates
 * gradient colours per channel with integer division.
 */
#include "box_bands.h"

namespace {

int Channel(int start, int end, int k, int n) {
    // With start 0, end 255, k 1 and n 2, this gives 0 + 255/2 = 127.
    return start + k * (end - start) / n;
}

} // namespace

BoxBands ComputeBoxBands(const QRect& box, int captionTextHeight) {
    BoxBands bands;
    bands.Bottom = box.y() + box.height();
    bands.Strip = QRect(box.x() + 1, box.y() + 1, box.width() - 2, captionTextHeight + 4);
    bands.UpperTop = bands.Strip.y() + bands.Strip.height();
    // Keeps 9 pixels out before halving: UpperTop 20 and Bottom 109 give a Middle of 60.
    bands.Middle = bands.UpperTop + (bands.Bottom - bands.UpperTop - 9) / 2;
    bands.BandTop = bands.Bottom - 6;
    return bands;
}

QColor GradientRowColor(const QColor& start, const QColor& end, int k, int n) {
    if (n <= 0)
        return end;
    return {Channel(start.red(), end.red(), k, n), Channel(start.green(), end.green(), k, n),
            Channel(start.blue(), end.blue(), k, n)};
}
