/*
 * Decodes a BMP file held in memory into a 32-bit QImage. Every header field, size and offset is
 * checked before any pixel is read. The header fields are read little-endian. For 16- and 32-bit
 * pixels, colour masks are turned into Channel scalers; images of 8 bits or fewer get a palette.
 * Each row is then converted into ARGB, and the out image is replaced only on success.
 */
#include "bmp_image.h"

#include <bit>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
// Far above any photograph of a car, low enough that a forged header cannot
// make us allocate gigabytes.
constexpr std::int64_t kMaxSide = 16384;
// 33554432 pixels at four bytes each keeps a decoded image at or below 128 MiB.
constexpr std::int64_t kMaxPixels = 32 * 1024 * 1024;

std::uint32_t U16(const uchar* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t U32(const uchar* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// One colour channel given by a mask: where it sits and how to widen it to
// eight bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    // A zero mask is a valid absent channel. A mask reaching past the pixel width, or one that is
    // not a single run of ones, is rejected. Example: 0x03E0 gives shift 5 and max 0x1F (0x1F &
    // 0x20 is 0), while 0x05 gives bits 5, and 5 & 6 is 4, so it fails.
    static bool Make(std::uint32_t mask, int bitsPerPixel, Channel& channel) {
        channel = Channel{};
        if (mask == 0)
            return true;
        if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0)
            return false;
        const int shift = std::countr_zero(mask);
        const std::uint32_t bits = mask >> shift;
        if ((bits & (bits + 1)) != 0) // not one run of ones
            return false;
        channel = Channel{mask, shift, bits};
        return true;
    }

    // Scales to 0–255: with a 5-bit channel, 31 gives 255 and 16 gives 131. The 64-bit product
    // cannot overflow even for a full 32-bit mask.
    int Value(std::uint32_t pixel, int absent) const {
        if (mask == 0)
            return absent;
        const std::uint64_t v = (pixel & mask) >> shift;
        return int(v * 255 / max);
    }
};

} // namespace

bool LoadBmpImage(const QByteArray& bytes, QImage& image) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const std::int64_t size = bytes.size();
    // Needs at least the 14-byte file header plus the smallest, 40-byte, info header, and the "BM"
    // signature.
    if (size < kFileHeaderSize + 40 || data[0] != 'B' || data[1] != 'M')
        return false;

    const std::int64_t pixelOffset = U32(data + 10);
    const std::int64_t infoSize = U32(data + 14);
    if (infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return false;
    if (kFileHeaderSize + infoSize > size)
        return false;

    const uchar* info = data + kFileHeaderSize;
    // Width and height are signed; a negative height means the rows are stored top row first.
    const std::int64_t width = static_cast<std::int32_t>(U32(info + 4));
    const std::int64_t rawHeight = static_cast<std::int32_t>(U32(info + 8));
    const std::uint32_t planes = U16(info + 12);
    const int bitsPerPixel = static_cast<int>(U16(info + 14));
    const std::uint32_t compression = U32(info + 16);
    const std::uint32_t coloursUsed = U32(info + 32);

    const bool topDown = rawHeight < 0;
    const std::int64_t height = std::llabs(rawHeight);
    // The sides are bounded first, so the int64 product cannot overflow.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels || planes != 1)
        return false;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 &&
        bitsPerPixel != 24 && bitsPerPixel != 32)
        return false;
    // Only uncompressed pixels are accepted, or bit fields at 16 or 32 bits per pixel.
    if (compression != kBiRgb &&
        !(compression == kBiBitfields && (bitsPerPixel == 16 || bitsPerPixel == 32)))
        return false;

    // After the header: bit masks (BITMAPINFOHEADER with bit fields only),
    // then the colour table; the pixels may start no earlier.
    std::int64_t tableOffset = kFileHeaderSize + infoSize;
    Channel red, green, blue, alpha;
    // A 40-byte header keeps its three masks in 12 bytes after it, which pushes the colour table
    // on; larger headers hold them at offset 40, and an alpha mask exists only from 56 bytes on.
    if (compression == kBiBitfields) {
        const uchar* masks = info + 40;
        if (infoSize == 40) {
            if (tableOffset + 12 > size)
                return false;
            masks = data + tableOffset;
            tableOffset += 12;
        }
        const std::uint32_t alphaMask = infoSize >= 56 ? U32(info + 52) : 0;
        if (!Channel::Make(U32(masks), bitsPerPixel, red) ||
            !Channel::Make(U32(masks + 4), bitsPerPixel, green) ||
            !Channel::Make(U32(masks + 8), bitsPerPixel, blue) ||
            !Channel::Make(alphaMask, bitsPerPixel, alpha))
            return false;
    } else if (bitsPerPixel == 16) {
        // Without bit fields, 16 bits mean 5-5-5 and 32 bits mean 8-8-8 with no alpha.
        Channel::Make(0x7C00, 16, red);
        Channel::Make(0x03E0, 16, green);
        Channel::Make(0x001F, 16, blue);
    } else if (bitsPerPixel == 32) {
        Channel::Make(0x00FF0000, 32, red);
        Channel::Make(0x0000FF00, 32, green);
        Channel::Make(0x000000FF, 32, blue);
    }

    std::int64_t paletteSize = 0;
    if (bitsPerPixel <= 8) {
        const std::int64_t maxColours = std::int64_t(1) << bitsPerPixel;
        // A count of 0 means the full table: 8 bits give 256 entries, or 1024 bytes.
        paletteSize = coloursUsed == 0 ? maxColours : coloursUsed;
        if (paletteSize > maxColours)
            return false;
    }
    if (tableOffset + paletteSize * 4 > pixelOffset)
        return false;

    // Rows are padded to four bytes: 3 pixels at 24 bits give (72 + 31) / 32 * 4 = 12 bytes.
    const std::int64_t stride = (width * bitsPerPixel + 31) / 32 * 4;
    // pixelOffset is checked first, so the subtraction cannot go negative, and comparing against
    // the remainder avoids adding to size.
    if (pixelOffset > size || stride * height > size - pixelOffset)
        return false;

    QList<QRgb> palette;
    for (std::int64_t i = 0; i < paletteSize; ++i) {
        const uchar* entry = data + tableOffset + i * 4;
        // Table entries are stored blue, green, red, reserved.
        palette.append(qRgb(entry[2], entry[1], entry[0]));
    }

    const bool hasAlpha = alpha.mask != 0;
    QImage decoded(int(width), int(height),
                   hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (decoded.isNull())
        return false;
    for (std::int64_t y = 0; y < height; ++y) {
        // Bottom-up files store the last screen row first.
        const uchar* row = data + pixelOffset + (topDown ? y : height - 1 - y) * stride;
        auto* out = reinterpret_cast<QRgb*>(decoded.scanLine(int(y)));
        for (std::int64_t x = 0; x < width; ++x) {
            switch (bitsPerPixel) {
            case 1:
            case 4:
            case 8: {
                // Pixels are packed from the high bit down: at 1 bit, x = 10 reads byte 1 with
                // shift 8 - 1 - 2 = 5.
                const std::int64_t bit = x * bitsPerPixel;
                const int shift = 8 - bitsPerPixel - int(bit % 8);
                const int index = (row[bit / 8] >> shift) & ((1 << bitsPerPixel) - 1);
                // An index past a short colour table shows black.
                out[x] = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
                break;
            }
            case 24: {
                const uchar* p = row + x * 3;
                out[x] = qRgb(p[2], p[1], p[0]);
                break;
            }
            default: {
                // With no alpha mask the pixel is opaque (255), and a missing colour channel reads
                // as 0.
                const std::uint32_t pixel =
                    bitsPerPixel == 16 ? U16(row + x * 2) : U32(row + x * 4);
                out[x] = qRgba(red.Value(pixel, 0), green.Value(pixel, 0), blue.Value(pixel, 0),
                               alpha.Value(pixel, 255));
                break;
            }
            }
        }
    }
    // Reached only after the full decode, so a failure earlier leaves the caller's image
    // unchanged.
    image = std::move(decoded);
    return true;
}
