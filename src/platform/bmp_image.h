#pragma once
// Decoding of the car picture, stored as the complete bytes of a BMP file.
// Stored bytes are untrusted: every offset and size in the headers is checked
// against the buffer before a pixel is read.

#include <QByteArray>
#include <QImage>

// Builds image from a BMP file held in bytes: BITMAPINFOHEADER or a later
// header, 1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed, run-length
// coded (4 and 8 bits) or with bit fields. The headers are checked here,
// the pixels decoded by Qt's image reader. False, with image unchanged, for
// anything else or any inconsistency.
bool LoadBmpImage(const QByteArray& bytes, QImage& image);
