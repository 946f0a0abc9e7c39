// The car picture loader over arbitrary bytes: stored pictures are untrusted.
// A picture it accepts must be fully readable; one it refuses leaves the
// image as it was.

#include "fuzz_check.h"
#include "platform/bmp_image.h"

#include <cstddef>
#include <cstdint>

namespace {
// Where the sum of the pixel bytes goes, so the loop that reads them stays.
volatile std::uint32_t pixelSum;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(0x123456);
    if (!LoadBmpImage(bytes, image)) {
        FUZZ_CHECK(image.width() == 1 && image.height() == 1 && image.pixel(0, 0) == 0xFF123456);
        return 0;
    }
    FUZZ_CHECK(!image.isNull() && image.width() <= 16384 && image.height() <= 16384);
    // Every byte of every line is read, so a short pixel buffer shows up.
    std::uint32_t sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (qsizetype x = 0; x < image.bytesPerLine(); ++x)
            sum += line[x];
    }
    pixelSum = sum;
    return 0;
}
