/*
 * Checks a BMP held in memory before any pixel is decoded: the file header, the info header, any
 * bit masks and the colour table are checked against each other and against the buffer's size.
 * Only then does Qt's BMP reader decode the pixels, and the decoded size must match the header's.
 * U16 and U32 read the little-endian header fields, and ValidMask checks each bit-field mask.
 * Every check returns false without touching image, which is assigned only at the very end.
 */
#include "bmp_image.h"

#include <QBuffer>
#include <QImageReader>
#include <bit>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
// Far above any photograph of a car, low enough that a forged header cannot
// make us allocate gigabytes.
constexpr std::int64_t kMaxSide = 16384;
// 32 Mi pixels; at four bytes each this is 128 MiB for a decoded 32-bit image.
constexpr std::int64_t kMaxPixels = 32 * 1024 * 1024;

// Fields are read byte by byte, so the result does not depend on host byte order or alignment.
std::uint32_t U16(const uchar* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t U32(const uchar* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// A colour channel's mask: empty, or one run of bits inside the pixel.
bool ValidMask(std::uint32_t mask, int bitsPerPixel) {
    if (mask == 0)
        return true;
    // The check is skipped at 32 bits, where shifting a 32-bit value by 32 would be undefined.
    if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0)
        return false;
    // For example 0x0F00 shifts to 0xF, and 0xF & 0x10 is 0, so it is valid; 0x0500 shifts to 0x5,
    // and 0x5 & 0x6 is 4, so it is refused.
    const std::uint32_t bits = mask >> std::countr_zero(mask);
    return (bits & (bits + 1)) == 0;
}

} // namespace

bool LoadBmpImage(const QByteArray& bytes, QImage& image) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const std::int64_t size = bytes.size();
    // 14 + 40 = 54 bytes is the smallest file that holds both headers.
    if (size < kFileHeaderSize + 40 || data[0] != 'B' || data[1] != 'M')
        return false;

    const std::int64_t pixelOffset = U32(data + 10);
    const std::int64_t infoSize = U32(data + 14);
    if (infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return false;
    if (kFileHeaderSize + infoSize > size)
        return false;

    const uchar* info = data + kFileHeaderSize;
    // Both fields are signed 32-bit; casting before widening keeps negative values negative, so
    // the width check refuses them and a negative height can mark top-down rows.
    const std::int64_t width = static_cast<std::int32_t>(U32(info + 4));
    const std::int64_t rawHeight = static_cast<std::int32_t>(U32(info + 8));
    const std::uint32_t planes = U16(info + 12);
    const int bitsPerPixel = static_cast<int>(U16(info + 14));
    const std::uint32_t compression = U32(info + 16);
    const std::uint32_t coloursUsed = U32(info + 32);

    const std::int64_t height = std::llabs(rawHeight);
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels || planes != 1)
        return false;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 &&
        bitsPerPixel != 24 && bitsPerPixel != 32)
        return false;
    const bool knownCompression =
        compression == kBiRgb || (compression == kBiRle8 && bitsPerPixel == 8) ||
        (compression == kBiRle4 && bitsPerPixel == 4) ||
        (compression == kBiBitfields && (bitsPerPixel == 16 || bitsPerPixel == 32));
    if (!knownCompression)
        return false;
    // Run-length data always runs bottom-up.
    if ((compression == kBiRle8 || compression == kBiRle4) && rawHeight < 0)
        return false;

    // After the header: bit masks (BITMAPINFOHEADER with bit fields only),
    // then the colour table; the pixels may start no earlier.
    std::int64_t tableOffset = kFileHeaderSize + infoSize;
    std::uint32_t alphaMask = 0;
    if (compression == kBiBitfields) {
        const uchar* masks = info + 40;
        // A 40-byte header has its three masks in 12 bytes after it; longer headers hold them at
        // offset 40.
        if (infoSize == 40) {
            if (tableOffset + 12 > size)
                return false;
            masks = data + tableOffset;
            tableOffset += 12;
        }
        // Only headers of 56 bytes or more have an alpha mask, at offset 52.
        alphaMask = infoSize >= 56 ? U32(info + 52) : 0;
        if (!ValidMask(U32(masks), bitsPerPixel) || !ValidMask(U32(masks + 4), bitsPerPixel) ||
            !ValidMask(U32(masks + 8), bitsPerPixel) || !ValidMask(alphaMask, bitsPerPixel))
            return false;
    }

    std::int64_t paletteSize = 0;
    if (bitsPerPixel <= 8) {
        const std::int64_t maxColours = std::int64_t(1) << bitsPerPixel;
        // Zero colours used means the full table; at 8 bits that is 256 entries, 1024 bytes.
        paletteSize = coloursUsed == 0 ? maxColours : coloursUsed;
        if (paletteSize > maxColours)
            return false;
    }
    // For example a 40-byte header with 256 colours has its table at bytes 54 to 1078, so the
    // pixels may start no earlier than 1078.
    if (tableOffset + paletteSize * 4 > pixelOffset)
        return false;

    if (pixelOffset >= size)
        return false;
    // Run-length data has no fixed size; the decoder stops at the buffer's end.
    const bool runLength = compression == kBiRle8 || compression == kBiRle4;
    // Rows are padded to four bytes: a width of 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes.
    const std::int64_t stride = (width * bitsPerPixel + 31) / 32 * 4;
    if (!runLength && stride * height > size - pixelOffset)
        return false;

    // The headers are sound: Qt's reader decodes the pixels.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "bmp");
    QImage decoded;
    // The reader's size must match the checked header, or the limits above would not describe the
    // decoded image.
    if (!reader.read(&decoded) || decoded.width() != width || decoded.height() != height)
        return false;
    // The alpha channel is kept only when the header declared an alpha mask.
    decoded.convertTo(alphaMask != 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image = std::move(decoded);
    return true;
}
