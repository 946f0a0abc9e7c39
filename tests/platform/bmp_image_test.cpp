// BMP decoding of stored pictures: every supported layout, and refusal of
// truncated, lying and hostile data.

#include "platform/bmp_image.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Writes a 16-bit value least significant byte first at a byte offset; the array must already have
// two bytes there, since nothing grows it.
void Put16(QByteArray& bytes, int offset, quint16 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

// Same as Put16 for four bytes; the tests also use it on finished files to make header fields lie.
void Put32(QByteArray& bytes, int offset, quint32 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

// A BMP file built field by field, so tests can also make it lie.
struct BmpLayout {
    // Pixel columns, written to the header at byte 18.
    int width = 3;
    // Written at byte 22; MakeBmp stores row y at row y when this is negative, else at rows - 1 -
    // y.
    int height = 2; // negative: rows stored top-down
    // The tests use 1, 4, 8, 16, 24 and 32; it also sets the row stride.
    int bitsPerPixel = 24;
    // MakeBmp treats only 3 (bit fields) specially, by writing the masks; other values go into the
    // header as they are.
    quint32 compression = 0;
    // Header size: 40, 108 and 124 are the BITMAPINFOHEADER, V4 and V5 sizes, and the pixel data
    // starts after it.
    int infoSize = 40;
    // Written as the colour table, and its size as the colour count at byte 46; empty means no
    // table.
    QList<QRgb> palette;
    // Written only when compression is 3; the alpha mask is written only when the header is 56
    // bytes or longer.
    quint32 masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    // Pixel value of (x, y) as stored: a palette index, or the raw 16/24/32 bits.
    std::function<quint32(int, int)> pixel = [](int x, int y) { return quint32(x * 40 + y * 90); };
};

// Lays out the 14-byte file header, the info header, any masks, the colour table and the rows.
// With the defaults (3 by 2 at 24 bpp) the stride is 12, the pixels start at 54 and the file is 78
// bytes.
QByteArray MakeBmp(const BmpLayout& layout) {
    // A 40-byte header with bit fields is followed by three 4-byte masks; longer headers hold the
    // masks inside themselves.
    const int masksAfterHeader = layout.compression == 3 && layout.infoSize == 40 ? 12 : 0;
    const int tableOffset = 14 + layout.infoSize + masksAfterHeader;
    const int pixelOffset = tableOffset + int(layout.palette.size()) * 4;
    const int rows = std::abs(layout.height);
    // Rows are padded to whole 4-byte words: 9 pixels at 1 bpp give (9 + 31) / 32 * 4 = 4 bytes.
    const int stride = (layout.width * layout.bitsPerPixel + 31) / 32 * 4;
    // The zero fill leaves row padding and the unset header fields (image size, resolution,
    // important colours) at zero.
    QByteArray bytes(pixelOffset + stride * rows, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, quint32(bytes.size()));
    Put32(bytes, 10, quint32(pixelOffset));
    Put32(bytes, 14, quint32(layout.infoSize));
    Put32(bytes, 18, quint32(layout.width));
    Put32(bytes, 22, quint32(layout.height));
    Put16(bytes, 26, 1);
    Put16(bytes, 28, quint16(layout.bitsPerPixel));
    Put32(bytes, 30, layout.compression);
    Put32(bytes, 46, quint32(layout.palette.size()));
    // The first mask sits at byte 54 both when masks trail a 40-byte header and inside a V4 or V5
    // header, so one offset serves both.
    const int maskOffset = 14 + 40; // right after BITMAPINFOHEADER, or inside a later header
    if (layout.compression == 3)
        for (int i = 0; i < (layout.infoSize >= 56 ? 4 : 3); ++i)
            Put32(bytes, maskOffset + i * 4, layout.masks[i]);
    // Each table entry is stored blue, green, red, with the fourth byte left at zero from the
    // fill.
    for (int i = 0; i < layout.palette.size(); ++i) {
        bytes[tableOffset + i * 4] = char(qBlue(layout.palette[i]));
        bytes[tableOffset + i * 4 + 1] = char(qGreen(layout.palette[i]));
        bytes[tableOffset + i * 4 + 2] = char(qRed(layout.palette[i]));
    }
    for (int y = 0; y < rows; ++y) {
        // Bottom-up files store the top row last: with height 2, y = 0 goes to stored row 1.
        const int stored = layout.height < 0 ? y : rows - 1 - y;
        char* row = bytes.data() + pixelOffset + stored * stride;
        for (int x = 0; x < layout.width; ++x) {
            const quint32 value = layout.pixel(x, y);
            const int bit = x * layout.bitsPerPixel;
            // Small pixels are packed from the high bit down: at 4 bpp x = 0 is shifted by 4 and x
            // = 1 by 0. The value is not masked, so the pixel function has to stay below 1 <<
            // bitsPerPixel.
            if (layout.bitsPerPixel < 8)
                row[bit / 8] = char(row[bit / 8] | (value << (8 - layout.bitsPerPixel - bit % 8)));
            else
                for (int b = 0; b < layout.bitsPerPixel / 8; ++b)
                    row[bit / 8 + b] = char(value >> (8 * b));
        }
    }
    return bytes;
}

// Gives distinct colours for small counts: entry 0 is (0, 0, 255) and entry 1 is (7, 13, 254).
QList<QRgb> Palette(int count) {
    QList<QRgb> palette;
    for (int i = 0; i < count; ++i)
        palette << qRgb(i * 7 % 256, i * 13 % 256, 255 - i % 256);
    return palette;
}

// Both decoders agree on every pixel within tolerance per channel. Qt widens
// 5- and 6-bit channels by shifting alone (31 becomes 248); we scale to the
// full range (31 becomes 255), hence the wider tolerance for 16 bpp.
void ExpectSameAsQt(const QByteArray& bytes, const QImage& ours, int tolerance = 1) {
    // Qt's own BMP reader is the reference that each decoded pixel is compared with.
    QImage qt;
    ASSERT_TRUE(qt.loadFromData(bytes, "BMP"));
    // An ASSERT inside a void helper only leaves the helper; the calling test goes on.
    ASSERT_EQ(ours.size(), qt.size());
    for (int y = 0; y < qt.height(); ++y)
        for (int x = 0; x < qt.width(); ++x) {
            const QRgb a = ours.pixel(x, y), b = qt.pixel(x, y);
            EXPECT_LE(std::abs(qRed(a) - qRed(b)), tolerance) << x << "," << y;
            EXPECT_LE(std::abs(qGreen(a) - qGreen(b)), tolerance) << x << "," << y;
            EXPECT_LE(std::abs(qBlue(a) - qBlue(b)), tolerance) << x << "," << y;
            // Alpha is held to 1 whatever tolerance the caller passes.
            EXPECT_LE(std::abs(qAlpha(a) - qAlpha(b)), 1) << x << "," << y;
        }
}

// A run-length coded BMP (1: 8 bits, 2: 4 bits per pixel) around its coded
// pixel data.
QByteArray MakeRleBmp(quint32 compression, int width, int height, const QList<QRgb>& palette,
                      const QByteArray& coded) {
    // RLE8 (1) comes with 8 bits per pixel and RLE4 (2) with 4, as the BMP format pairs them.
    const int bitsPerPixel = compression == 1 ? 8 : 4;
    // A one-row plain file is built only for its headers and colour table; its pixel bytes are cut
    // off below.
    BmpLayout layout{width, 1, bitsPerPixel, 0, 40, palette, {}, [](int, int) { return 0u; }};
    QByteArray bytes = MakeBmp(layout);
    // This matches MakeBmp's pixel offset for a 40-byte header without masks.
    const int pixelOffset = 14 + 40 + int(palette.size()) * 4;
    bytes.truncate(pixelOffset);
    bytes += coded;
    Put32(bytes, 2, quint32(bytes.size()));
    // The height is patched in afterwards because MakeBmp sized the buffer for one row.
    Put32(bytes, 22, quint32(height));
    Put32(bytes, 30, compression);
    // Byte 34 is the image size field, which run-length files use for the number of coded bytes.
    Put32(bytes, 34, quint32(coded.size()));
    return bytes;
}

// Each int is cut to one byte, so bytes such as 0x40 or 0 can be written inline.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

} // namespace

TEST(BmpImageTest, DecodesEverySupportedLayout) {
    // Palette indexes that cycle through modulo entries: index(6) at (2, 1) gives 5.
    const auto index = [](int modulo) {
        return [modulo](int x, int y) { return quint32((x + 3 * y) % modulo); };
    };
    // Kept to 15 bits so the unused top bit of a 5-5-5 pixel stays clear.
    const auto rgb16 = [](int x, int y) { return quint32((x * 4099 + y * 1237) & 0x7FFF); };
    const auto rgb32 = [](int x, int y) {
        // The top byte is forced to 0xFF so that a decoder reading it as alpha still sees an
        // opaque pixel.
        return quint32(0xFF000000u | (x * 0x010305 + y * 0x112233));
    };
    struct Case {
        const char* name;
        BmpLayout layout;
    };
    std::vector<Case> cases;
    cases.push_back({"1 bpp", {9, 3, 1, 0, 40, Palette(2), {}, index(2)}});
    // Six colours at a depth that allows 16: the colour count field says 6, so the table is
    // shorter than the depth allows.
    cases.push_back({"4 bpp, short table", {5, 4, 4, 0, 40, Palette(6), {}, index(6)}});
    cases.push_back({"8 bpp", {7, 3, 8, 0, 40, Palette(256), {}, index(256)}});
    cases.push_back({"8 bpp top-down", {7, -3, 8, 0, 40, Palette(20), {}, index(20)}});
    // Compression 0 at 16 bpp means the default 5-5-5 layout, with no masks written.
    cases.push_back({"16 bpp 5-5-5", {5, 2, 16, 0, 40, {}, {}, rgb16}});
    cases.push_back(
        {"16 bpp 5-6-5 bit fields", {5, 2, 16, 3, 40, {}, {0xF800, 0x07E0, 0x001F, 0}, rgb16}});
    cases.push_back({"24 bpp", {3, 2, 24, 0, 40, {}, {}, [](int x, int y) {
                                    return quint32(0x123456 * (x + 1) + y * 0x0F0F0F);
                                }}});
    // With a 124-byte header the pixels start at 14 + 124 = 138.
    cases.push_back({"24 bpp top-down, V5 header", {4, -2, 24, 0, 124, {}, {}, rgb32}});
    cases.push_back({"32 bpp", {3, 3, 32, 0, 40, {}, {}, rgb32}});
    cases.push_back(
        {"32 bpp bit fields, V4 header with alpha",
         {3, 2, 32, 3, 108, {}, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, [](int x, int y) {
              // Alpha rises with x (x = 2 puts 160 in the top byte) and the colour with y.
              return quint32((x * 80u) << 24 | (y * 0x204060));
          }}});
    // Red is read from the low byte here, the reverse of the usual order.
    cases.push_back({"32 bpp bit fields, swapped channels",
                     {2, 2, 32, 3, 40, {}, {0x000000FF, 0x0000FF00, 0x00FF0000, 0}, rgb32}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = MakeBmp(c.layout);
        QImage image;
        ASSERT_TRUE(LoadBmpImage(bytes, image));
        EXPECT_EQ(image.size(), QSize(c.layout.width, std::abs(c.layout.height)));
        // At 16 bpp a five-bit 31 becomes 248 in one reader and 255 in the other, a difference of
        // 7, so 8 is allowed.
        ExpectSameAsQt(bytes, image, c.layout.bitsPerPixel == 16 ? 8 : 1);
    }
}

TEST(BmpImageTest, SixteenBitPixelsKeepTheirChannels) {
    // 0x7FFF sets all fifteen colour bits, and 0x7C00 sets only the five red bits.
    const QByteArray bytes = MakeBmp({3, 1, 16, 0, 40, {}, {}, [](int x, int) {
                                          return quint32(x == 0 ? 0x7FFF : x == 1 ? 0 : 0x7C00);
                                      }});
    QImage image;
    ASSERT_TRUE(LoadBmpImage(bytes, image));
    // Qt's reader widens five bits by shifting: 31 becomes 248.
    EXPECT_EQ(image.pixel(0, 0), qRgb(248, 248, 248));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(248, 0, 0));
}

TEST(BmpImageTest, DecodesRunLengthCodedPictures) {
    const QList<QRgb> palette = Palette(16);
    // A run-length pair (count, index) repeats an index, and 0,0 ends a line, 0,1 ends the
    // picture, and 0,n with n of 3 or more starts n literal indexes padded to an even byte count.
    // In 4-bit data, run byte 0x12 alternates 1 and 2, and five literal nibbles take 3 bytes
    // padded to 4.
    const struct {
        const char* what;
        QByteArray bytes;
        std::vector<std::vector<int>> rows; // palette indexes, top row first
    } cases[] = {
        {"8 bits: runs and a literal row",
         MakeRleBmp(1, 4, 2, palette,
                    Bytes({2, 1, 2, 3, 0, 0,       // bottom row: two 1s, two 3s
                           0, 4, 0, 1, 2, 3, 0, 0, // top row as literals
                           0, 1})),                // end of picture
         {{0, 1, 2, 3}, {1, 1, 3, 3}}},
        {"4 bits: alternating run and a padded literal",
         MakeRleBmp(2, 5, 2, palette,
                    Bytes({5, 0x12, 0, 0,                   // bottom row: 1 2 1 2 1
                           0, 5, 0x01, 0x23, 0x40, 0, 0, 0, // top row: 0 1 2 3 4
                           0, 1})),
         {{0, 1, 2, 3, 4}, {1, 2, 1, 2, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image;
        ASSERT_TRUE(LoadBmpImage(c.bytes, image));
        // The coded data runs bottom row first, while the expected grid is written top row first.
        ASSERT_EQ(image.size(), QSize(int(c.rows[0].size()), int(c.rows.size())));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                EXPECT_EQ(image.pixel(x, y), palette[c.rows[y][x]]) << x << "," << y;
    }
}

// Qt's writer gives files of several depths; 17 columns make rows that need padding at every
// depth, e.g. 17 bits at 1 bpp pad to 4 bytes.
TEST(BmpImageTest, DecodesWhatQtWrites) {
    QImage source(17, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 17; ++x)
            source.setPixel(x, y, qRgb(x * 15, y * 50, 255 - x * 15));
    for (const QImage& image : {source, source.convertToFormat(QImage::Format_Indexed8),
                                source.convertToFormat(QImage::Format_Mono)}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "BMP"));
        QImage decoded;
        ASSERT_TRUE(LoadBmpImage(bytes, decoded));
        ExpectSameAsQt(bytes, decoded);
    }
}

TEST(BmpImageTest, RefusesTruncatedLyingAndUnsupportedData) {
    // A 4 by 3 file at 8 bpp with 16 colours: table at 54 to 117, pixels from 118, stride 4, 130
    // bytes. An offset of 122 would need 134, and a height of 4 needs 16 pixel bytes where only 12
    // are stored.
    const QByteArray good = MakeBmp(
        {4, 3, 8, 0, 40, Palette(16), {}, [](int x, int y) { return quint32((x + y) % 16); }});
    // A 2 by 2 file with 16-bit fields: masks at 54 to 65 with red first, pixels from 66. Cutting
    // to 60 ends inside the masks, and 0x1F0000 has bits past the sixteenth.
    const QByteArray fields = MakeBmp({2, 2, 16, 3, 40, {}, {0xF800, 0x07E0, 0x001F, 0}});
    const struct {
        const char* name;
        std::function<void(QByteArray&)> spoil;
        bool bitfields = false;
    } cases[] = {
        {"empty", [](QByteArray& b) { b.clear(); }},
        {"not BM", [](QByteArray& b) { b[1] = 'A'; }},
        {"only the file header", [](QByteArray& b) { b.truncate(14); }},
        {"header cut short", [](QByteArray& b) { b.truncate(40); }},
        {"colour table cut short", [](QByteArray& b) { b.truncate(70); }},
        {"one pixel byte missing", [](QByteArray& b) { b.chop(1); }},
        {"pixel offset past the end", [](QByteArray& b) { Put32(b, 10, 0xFFFFFFF0u); }},
        {"pixel offset inside the colour table", [](QByteArray& b) { Put32(b, 10, 60); }},
        {"pixel offset pushes rows past the end",
         [](QByteArray& b) { Put32(b, 10, 14 + 40 + 64 + 4); }},
        {"core header", [](QByteArray& b) { Put32(b, 14, 12); }},
        {"odd header size", [](QByteArray& b) { Put32(b, 14, 41); }},
        {"header larger than the file",
         [](QByteArray& b) {
             // The header claims 124 bytes, more than the 100 that are left.
             Put32(b, 14, 124);
             b.truncate(100);
         }},
        {"zero width", [](QByteArray& b) { Put32(b, 18, 0); }},
        {"negative width", [](QByteArray& b) { Put32(b, 18, quint32(-4)); }},
        {"zero height", [](QByteArray& b) { Put32(b, 22, 0); }},
        {"most negative height", [](QByteArray& b) { Put32(b, 22, 0x80000000u); }},
        {"height larger than the data", [](QByteArray& b) { Put32(b, 22, 4); }},
        {"huge dimensions",
         [](QByteArray& b) {
             // 2^30 by 2^30 pixels, far past what the 130-byte file could hold.
             Put32(b, 18, 1u << 30);
             Put32(b, 22, 1u << 30);
         }},
        {"two planes", [](QByteArray& b) { Put16(b, 26, 2); }},
        {"2 bpp", [](QByteArray& b) { Put16(b, 28, 2); }},
        {"0 bpp", [](QByteArray& b) { Put16(b, 28, 0); }},
        {"4-bit run-length on 8 bpp", [](QByteArray& b) { Put32(b, 30, 2); }},
        {"run-length top-down",
         [](QByteArray& b) {
             // A negative height together with run-length coding.
             Put32(b, 30, 1);
             Put32(b, 22, quint32(-3));
         }},
        {"JPEG inside", [](QByteArray& b) { Put32(b, 30, 4); }},
        {"bit fields on 8 bpp", [](QByteArray& b) { Put32(b, 30, 3); }},
        {"more colours than the depth allows", [](QByteArray& b) { Put32(b, 46, 257); }},
        {"colour count wraps around", [](QByteArray& b) { Put32(b, 46, 0x40000001u); }},
        {"mask not one run of bits", [](QByteArray& b) { Put32(b, 54, 0xF00F); }, true},
        {"mask wider than the pixel", [](QByteArray& b) { Put32(b, 54, 0x1F0000); }, true},
        {"masks cut off", [](QByteArray& b) { b.truncate(60); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from one of the two valid files and changes only what its lambda
        // touches.
        QByteArray bytes = c.bitfields ? fields : good;
        c.spoil(bytes);
        // A non-empty red image shows whether a refused decode still writes to its output.
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_FALSE(LoadBmpImage(bytes, image));
        EXPECT_EQ(image.size(), QSize(1, 1)); // left as it was
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    }
}

TEST(BmpImageTest, PixelIndexesPastTheColourTableShowBlack) {
    // Only two colours, but the indexes are 0, 100, 200 and 300 cut to a byte (44), all but the
    // first past the table.
    const QByteArray bytes =
        MakeBmp({4, 1, 8, 0, 40, Palette(2), {}, [](int x, int) { return quint32(x * 100); }});
    QImage image;
    ASSERT_TRUE(LoadBmpImage(bytes, image));
    EXPECT_EQ(image.pixel(0, 0), Palette(2)[0]);
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(3, 0), qRgb(0, 0, 0));
}

// Random and mutated data: the decoder may accept or refuse, but must stay
// inside the buffer (run under a sanitizer to see a stray read) and hand
// back only images that fit the data it was given.
TEST(BmpImageTest, RandomDataNeverCrashes) {
    // A fixed seed makes every run see the same data.
    QRandomGenerator random(20111103);
    // The seeds cover a 4 bpp table, a top-down V5 file, V4 bit fields with alpha, and 16-bit bit
    // fields.
    const QByteArray seeds[] = {
        MakeBmp(
            {5, 4, 4, 0, 40, Palette(16), {}, [](int x, int y) { return quint32((x + y) % 16); }}),
        MakeBmp({3, -3, 24, 0, 124, {}, {}}),
        MakeBmp({3, 2, 32, 3, 108, {}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}),
        MakeBmp({6, 2, 16, 3, 40, {}, {0xF800, 0x07E0, 0x001F, 0}}),
    };
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        QByteArray bytes;
        // A quarter of the rounds are pure noise under 200 bytes; half of those get the BM
        // signature, so they get past the first check.
        if (round % 4 == 0) {
            bytes.resize(random.bounded(200));
            for (char& c : bytes)
                c = char(random.bounded(256));
            if (bytes.size() >= 2 && round % 8 == 0) {
                bytes[0] = 'B';
                bytes[1] = 'M';
            }
        } else {
            bytes = seeds[random.bounded(4)];
            const int edits = 1 + random.bounded(4);
            for (int i = 0; i < edits; ++i)
                bytes[random.bounded(qMin<int>(bytes.size(), 70))] = char(random.bounded(256));
            // One mutated round in four is also cut to a random length from 0 to the whole file.
            if (random.bounded(4) == 0)
                bytes.truncate(random.bounded(int(bytes.size()) + 1));
        }
        QImage image;
        if (LoadBmpImage(bytes, image)) {
            ++accepted;
            // The smallest depth holds eight pixels per byte, so a decoded image larger than that
            // could not have come from these bytes.
            EXPECT_LE(qint64(image.width()) * image.height(), qint64(bytes.size()) * 8);
        }
    }
    EXPECT_GT(accepted, 0); // the mutations also reach the decoding paths
}
