#pragma once
// Which files the profile page accepts as a car picture: a BMP that the
// store can show again, of at most 300 x 150 pixels.

#include <QImage>
#include <QString>

// The largest picture a car may have.
inline constexpr int kMaxPictureWidth = 300;
inline constexpr int kMaxPictureHeight = 150;

enum class PictureCheck { Accepted, NotBmp, TooLarge };

struct CarPictureFile {
    PictureCheck Check = PictureCheck::NotBmp;
    QImage Image; // set only when accepted
};

// Reads and checks the file at path.
CarPictureFile ReadCarPictureFile(const QString& path);
