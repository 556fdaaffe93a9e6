/*
 * Checks the fast PNG encoder by round trip. Generated images go through EncodePngFast or
 * EncodePng, and the output is then judged twice: InflatedSize walks the chunks with zlib alone,
 * and DecodePng must give back the source pixels. The parameterized cases vary size, pixel format
 * and strip size, while the separate tests cover the default split on a large image and the
 * rejection of cut-off output.
 */
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"
#include "platform/image/FastPngWriter.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <zlib.h>

namespace Platform::Image {
namespace {

// Every other row repeats the one above, so strips start on both kinds of rows; the rest is noise.
Image PairedRows(int width, int height, PixelFormat format)
{
    Image image { width, height, format, {} };
    const std::size_t stride = image.RowBytes();
    image.Pixels.resize(stride * static_cast<std::size_t>(height));
    // Seeding from the size gives the same noise on each run, so a failing case can be repeated.
    std::mt19937 random(static_cast<unsigned>(width * 31 + height));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.Pixels.data() + stride * static_cast<std::size_t>(y);
        // Row 0 is even and takes the noise branch, so the copy from one stride back stays inside
        // the buffer.
        for (std::size_t i = 0; i < stride; ++i)
            row[i] = y % 2 == 1 ? row[i - stride] : static_cast<std::uint8_t>(random());
    }
    return image;
}

// PNG stores integers with the high byte first: 0, 0, 1, 2 reads as 258. There is no range check
// here, so callers make sure that four bytes follow the offset.
std::uint32_t ReadUint32(const Bytes& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8
        | bytes[at + 3];
}

// Checks every chunk's CRC and inflates the joined IDAT data with zlib, which checks the adler32
// whatever the PNG decoder does with it. Returns the inflated size, or -1 on any fault.
long InflatedSize(const Bytes& png, std::size_t expected)
{
    Bytes stream;
    // The walk starts after the 8-byte signature. 12 is the size of a chunk without data: 4 bytes
    // each for length, type and CRC.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = ReadUint32(png, at);
        // The length test has to come first, because the CRC call reads as many bytes as the chunk
        // claims to have. The CRC covers type and data but not the length field, hence the start
        // at 4 and the size of length + 4.
        if (at + 12 + length > png.size()
            || crc32(0, png.data() + at + 4, static_cast<uInt>(length + 4)) != ReadUint32(png, at + 8 + length))
            return -1;
        if (std::string(png.begin() + at + 4, png.begin() + at + 8) == "IDAT")
            stream.insert(stream.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
        at += 12 + length;
    }
    // The spare byte lets a stream that is one byte too long come back as a wrong size; anything
    // longer makes uncompress fail.
    Bytes inflated(expected + 1);
    uLongf size = inflated.size();
    if (uncompress(inflated.data(), &size, stream.data(), stream.size()) != Z_OK)
        return -1;
    return static_cast<long>(size);
}

struct WriterCase {
    const char* name;
    int width;
    int height;
    PixelFormat format;
    std::size_t stripBytes;
};

// GoogleTest finds this by argument lookup and prints the case name in place of raw bytes.
void PrintTo(const WriterCase& c, std::ostream* os)
{
    *os << c.name;
}

class FastPngRoundTrip : public ::testing::TestWithParam<WriterCase> { };

TEST_P(FastPngRoundTrip, DecodesToExactlyTheInput)
{
    const auto& c = GetParam();
    const Image source = PairedRows(c.width, c.height, c.format);
    auto png = EncodePngFast(source, c.stripBytes);
    ASSERT_TRUE(png) << png.GetError().Message;

    // Each PNG row carries one filter byte in front of its pixels, so 3x5 in Rgb8 gives (9 + 1) *
    // 5 = 50 bytes.
    const std::size_t filtered = (source.RowBytes() + 1) * static_cast<std::size_t>(c.height);
    EXPECT_EQ(InflatedSize(*png, filtered), static_cast<long>(filtered));
    auto decoded = DecodePng(*png);
    ASSERT_TRUE(decoded) << decoded.GetError().Message;
    EXPECT_EQ(decoded->Width, c.width);
    EXPECT_EQ(decoded->Height, c.height);
    // The expected pixels are converted first, since gray sources are compared in Rgb8 and gray
    // with alpha in Rgba8.
    const bool alpha = c.format == PixelFormat::Rgba8 || c.format == PixelFormat::GrayAlpha8;
    EXPECT_EQ(decoded->Pixels, Convert(source, alpha ? PixelFormat::Rgba8 : PixelFormat::Rgb8).Pixels);
}

constexpr std::size_t OneStrip = FastPngStripBytes;
constexpr std::size_t TinyStrips = 1; // as many strips as allowed, whatever the size

INSTANTIATE_TEST_SUITE_P(Shapes, FastPngRoundTrip,
    ::testing::Values(WriterCase { "Rgba1x1", 1, 1, PixelFormat::Rgba8, OneStrip },
        WriterCase { "Rgba1x1SplitAsked", 1, 1, PixelFormat::Rgba8, TinyStrips },
        WriterCase { "Rgb3x5", 3, 5, PixelFormat::Rgb8, OneStrip },
        // Five rows in strips of two: three strips, the last one row.
        WriterCase { "Rgb3x5InStrips", 3, 5, PixelFormat::Rgb8, TinyStrips },
        WriterCase { "Gray7x9InStrips", 7, 9, PixelFormat::Gray8, TinyStrips },
        WriterCase { "GrayAlpha13x6InStrips", 13, 6, PixelFormat::GrayAlpha8, TinyStrips },
        WriterCase { "Rgba2x3OneRowStrips", 2, 3, PixelFormat::Rgba8, TinyStrips },
        WriterCase { "Rgba37x23", 37, 23, PixelFormat::Rgba8, OneStrip },
        WriterCase { "Rgba5x1001InStrips", 5, 1001, PixelFormat::Rgba8, TinyStrips },
        WriterCase { "Gray1x4000InStrips", 1, 4000, PixelFormat::Gray8, TinyStrips }),
    [](const auto& info) { return std::string(info.param.name); });

// Large enough for four strips at the default split and for IDAT data split over several chunks.
TEST(FastPngWriter, LargeImageSplitIntoStripsDecodesExactly)
{
    const Image source = PairedRows(1024, 1024, PixelFormat::Rgba8);
    auto png = EncodePng(source, { PngOptions::Preset::Fast });
    ASSERT_TRUE(png) << png.GetError().Message;
    // With 4096 pixel bytes and a filter byte per row this is 4097 * 1024 = 4195328.
    const std::size_t filtered = (source.RowBytes() + 1) * 1024;
    EXPECT_EQ(InflatedSize(*png, filtered), static_cast<long>(filtered));
    auto decoded = DecodePng(*png);
    ASSERT_TRUE(decoded) << decoded.GetError().Message;
    EXPECT_EQ(decoded->Pixels, source.Pixels);
}

TEST(FastPngWriter, TruncatedOutputIsRejectedAtEveryCut)
{
    auto png = EncodePngFast(PairedRows(16, 12, PixelFormat::Rgba8), TinyStrips);
    ASSERT_TRUE(png);
    // The loop ends before the full size, so it tries each proper prefix, the empty one included.
    for (std::size_t cut = 0; cut < png->size(); ++cut) {
        auto decoded = DecodePng(std::span(png->data(), cut));
        ASSERT_FALSE(decoded) << "cut at " << cut;
        EXPECT_EQ(decoded.GetError().ErrorKind, Core::Error::Kind::Parse) << "cut at " << cut;
    }
}

} // namespace
} // namespace Platform::Image
