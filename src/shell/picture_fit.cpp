/*
 * Scales a picture down to fit an area, keeping its aspect ratio, and centres it there.
 */
#include "picture_fit.h"

QRect FitPicture(const QSize& picture, const QRect& area) {
    if (picture.isEmpty() || area.isEmpty())
        return {};
    int width = picture.width();
    int height = picture.height();
    if (width > area.width() || height > area.height()) {
        const double rw = static_cast<double>(width) / area.width();
        const double rh = static_cast<double>(height) / area.height();
        // For a 400x200 picture in a 200x200 area, rw is 2 and rh is 1, so the picture becomes
        // 200x100 with its top 50 px down.
        if (rw > rh) {
            width = area.width();
            height = static_cast<int>(picture.height() / rw);
        } else {
            height = area.height();
            width = static_cast<int>(picture.width() / rh);
        }
    }
    return {area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2,
            width, height};
}
