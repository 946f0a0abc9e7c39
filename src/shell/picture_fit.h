#pragma once
// Where the car picture goes in the picture box: unscaled and centred when
// it fits, otherwise scaled down to fill the area in the tighter dimension
// with its aspect ratio kept, and centred.

#include <QRect>
#include <QSize>

// The target rectangle of a picture of the given size in area; empty for an
// empty picture or area.
QRect FitPicture(const QSize& picture, const QRect& area);
