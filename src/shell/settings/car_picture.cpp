#include "car_picture.h"

#include "platform/bmp_image.h"

#include <QFile>

CarPictureFile ReadCarPictureFile(const QString& path) {
    CarPictureFile result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // The header decides, not the file name: a JPEG renamed to .bmp is refused.
    QImage image;
    if (!LoadBmpImage(file.readAll(), image))
        return result;
    if (image.width() > kMaxPictureWidth || image.height() > kMaxPictureHeight) {
        result.Check = PictureCheck::TooLarge;
        return result;
    }
    result.Check = PictureCheck::Accepted;
    result.Image = image;
    return result;
}
