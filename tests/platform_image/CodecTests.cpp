/*
 * Sends small generated images through the PNG and JPEG codecs, then gives the decoders cut,
 * damaged, oversized or foreign bytes. Gradient makes the pixels and Png turns them into a valid
 * file, which the failure tests then alter. PNG must return the exact pixels, JPEG only close
 * ones. A failed decode gives a result that tests false and carries an error kind: Parse for bytes
 * that don't form a complete file of the format, Invalid for a header that asks for too large an
 * image.
 */
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <zlib.h>

namespace Platform::Image {
namespace {

using Core::Error;

Image Gradient(int width, int height, PixelFormat format)
{
    Image image { width, height, format, {} };
    // RowBytes depends on the width and format, so those are set before the buffer is sized.
    image.Pixels.resize(image.RowBytes() * height);
    // The division gives the row number, and 13 is added per row so that rows differ by more than
    // their offset. With rows of 16 bytes, byte 16 is 16 * 7 + 13 = 125.
    for (std::size_t i = 0; i < image.Pixels.size(); ++i)
        image.Pixels[i] = static_cast<std::uint8_t>((i * 7 + i / image.RowBytes() * 13) & 0xFF);
    return image;
}

Bytes Png(const Image& image)
{
    auto encoded = EncodePng(image);
    // The function returns a value, so a fatal ASSERT can't be used here. On failure the test is
    // marked as failed and the caller goes on with an empty file.
    EXPECT_TRUE(encoded) << encoded.GetError().Message;
    return encoded ? *encoded : Bytes {};
}

void PutBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    // The highest byte goes first, as PNG stores its numbers: 100000 is 0x000186A0 and becomes 00
    // 01 86 A0.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Rewrites the IHDR size and its CRC, so only the size is a lie.
Bytes WithHeaderSize(Bytes png, std::uint32_t width, std::uint32_t height)
{
    // The signature takes 8 bytes, the chunk length and type 4 each, so the width is at 16 and the
    // height at 20. The CRC covers the type and the 13 data bytes, 17 from offset 12, and is
    // stored right after them at 29.
    PutBigEndian(png, 16, width);
    PutBigEndian(png, 20, height);
    const auto crc = crc32(0, png.data() + 12, 17);
    PutBigEndian(png, 29, static_cast<std::uint32_t>(crc));
    return png;
}

struct RoundTripCase {
    const char* name;
    PixelFormat format;
    PixelFormat decoded;
};

// GoogleTest finds this overload by argument type and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class PngRoundTrip : public ::testing::TestWithParam<RoundTripCase> { };

TEST_P(PngRoundTrip, KeepsEveryPixelInBothPresets)
{
    const auto& c = GetParam();
    const Image source = Gradient(37, 23, c.format);
    for (auto preset : { PngOptions::Preset::Fast, PngOptions::Preset::Default }) {
        auto bytes = EncodePng(source, { preset });
        ASSERT_TRUE(bytes) << bytes.GetError().Message;
        auto decoded = DecodePng(*bytes);
        ASSERT_TRUE(decoded) << decoded.GetError().Message;
        EXPECT_EQ(decoded->Width, 37);
        EXPECT_EQ(decoded->Height, 23);
        EXPECT_EQ(decoded->Format, c.decoded);
        // Gray sources come back with colour channels, so the source is converted to the decoded
        // format before comparing.
        EXPECT_EQ(decoded->Pixels, Convert(source, c.decoded).Pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, PngRoundTrip,
    ::testing::Values(RoundTripCase { "Rgba", PixelFormat::Rgba8, PixelFormat::Rgba8 },
        RoundTripCase { "Rgb", PixelFormat::Rgb8, PixelFormat::Rgb8 },
        RoundTripCase { "GrayAlpha", PixelFormat::GrayAlpha8, PixelFormat::Rgba8 },
        RoundTripCase { "Gray", PixelFormat::Gray8, PixelFormat::Rgb8 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngDecode, RowsComeTopToBottom)
{
    // Red above blue: a decoder that starts at the bottom would return the blue pixel first.
    Image image { 1, 2, PixelFormat::Rgb8, { 255, 0, 0, 0, 0, 255 } };
    auto decoded = DecodePng(Png(image));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Pixels, image.Pixels);
}

TEST(PngDecode, TruncatedFilesFailAtEveryCut)
{
    const Bytes png = Png(Gradient(64, 64, PixelFormat::Rgba8));
    // The cuts fall inside and just after the signature (4, 8), inside the header chunk (20),
    // right after it (33) and in the next chunk's length and type (40). The closing chunk has 12
    // bytes, so size - 13 also takes a byte from the one before, and size - 1 loses only the last
    // checksum byte.
    for (std::size_t cut : { std::size_t { 0 }, std::size_t { 4 }, std::size_t { 8 }, std::size_t { 20 },
             std::size_t { 33 }, std::size_t { 40 }, png.size() / 2, png.size() - 13, png.size() - 1 }) {
        Bytes part(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(cut));
        auto decoded = DecodePng(part);
        ASSERT_FALSE(decoded) << "cut at " << cut;
        EXPECT_EQ(decoded.GetError().ErrorKind, Error::Kind::Parse) << "cut at " << cut;
    }
}

TEST(PngDecode, CorruptedPixelDataFails)
{
    Bytes png = Png(Gradient(64, 64, PixelFormat::Rgba8));
    // XOR with a non-zero mask is sure to change the byte, so the checksum over the data no longer
    // fits.
    png[png.size() / 2] ^= 0x5A;
    EXPECT_FALSE(DecodePng(png));
}

TEST(PngDecode, HugeHeaderIsRefusedBeforeAllocating)
{
    // At four bytes a pixel this header asks for 40 GB. Its CRC is correct, so the refusal must
    // come from the size and has the kind Invalid, not Parse.
    const Bytes png = WithHeaderSize(Png(Gradient(8, 8, PixelFormat::Rgba8)), 100000, 100000);
    auto decoded = DecodePng(png);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.GetError().ErrorKind, Error::Kind::Invalid);
}

TEST(PngDecode, LimitsAreConfigurable)
{
    const Bytes png = Png(Gradient(40, 10, PixelFormat::Rgb8));
    // Each side has its own limit: 40 x 10 has fewer pixels than 32 x 32 but is too wide. The
    // limit itself is still allowed, as the next line shows.
    EXPECT_FALSE(DecodePng(png, { 32, 32 }));
    EXPECT_TRUE(DecodePng(png, { 40, 10 }));
}

TEST(PngDecode, JpegBytesAreNotAPng)
{
    auto jpeg = EncodeJpeg(Gradient(16, 16, PixelFormat::Rgb8), 90);
    ASSERT_TRUE(jpeg);
    auto decoded = DecodePng(*jpeg);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.GetError().ErrorKind, Error::Kind::Parse);
}

TEST(PngEncode, RefusesPixelsThatDoNotMatchTheSize)
{
    Image image = Gradient(8, 8, PixelFormat::Rgba8);
    // One byte short of 8 * 8 * 4 is enough for a refusal, so the encoder never reads past the
    // buffer.
    image.Pixels.pop_back();
    EXPECT_FALSE(EncodePng(image));
    EXPECT_FALSE(EncodePng(Image {}));
}

TEST(Jpeg, RoundTripIsCloseAndKeepsSize)
{
    // A single flat colour has no edges for JPEG to blur, which is why a tolerance as small as 4
    // can hold.
    Image flat { 32, 16, PixelFormat::Rgb8, {} };
    for (std::size_t i = 0; i < 32 * 16; ++i) {
        flat.Pixels.push_back(200);
        flat.Pixels.push_back(100);
        flat.Pixels.push_back(50);
    }
    // Encoded from four channels, but the decoded image must have three, since JPEG stores no
    // alpha.
    auto bytes = EncodeJpeg(ToRgba8(flat), 95);
    ASSERT_TRUE(bytes);
    auto decoded = DecodeJpeg(*bytes);
    ASSERT_TRUE(decoded) << decoded.GetError().Message;
    EXPECT_EQ(decoded->Width, 32);
    EXPECT_EQ(decoded->Height, 16);
    ASSERT_EQ(decoded->Format, PixelFormat::Rgb8);
    // The bytes are promoted to int before the subtraction, so a negative difference is kept and
    // abs works.
    for (std::size_t i = 0; i < flat.Pixels.size(); ++i)
        ASSERT_LE(std::abs(decoded->Pixels[i] - flat.Pixels[i]), 4) << "at " << i;
}

TEST(Jpeg, TruncatedFilesFail)
{
    auto bytes = EncodeJpeg(Gradient(64, 64, PixelFormat::Rgb8), 90);
    ASSERT_TRUE(bytes);
    // A cut at 2 leaves only the start marker; size - 2 removes just the end marker, and even that
    // must fail.
    for (std::size_t cut : { std::size_t { 2 }, std::size_t { 30 }, bytes->size() / 2, bytes->size() - 2 }) {
        Bytes part(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(DecodeJpeg(part)) << "cut at " << cut;
    }
}

struct SniffCase {
    const char* name;
    Bytes bytes;
    bool decodes;
};

void PrintTo(const SniffCase& c, std::ostream* os)
{
    *os << c.name;
}

class DecodeImageSniff : public ::testing::TestWithParam<SniffCase> { };

TEST_P(DecodeImageSniff, DecodesBySignatureNotName)
{
    auto decoded = DecodeImage(GetParam().bytes);
    EXPECT_EQ(static_cast<bool>(decoded), GetParam().decodes);
    // The error is read only after a failure, as a successful result has none to give.
    if (!GetParam().decodes) {
        EXPECT_EQ(decoded.GetError().ErrorKind, Error::Kind::Parse);
    }
}

// The signature alone is enough to be recognised as PNG, but decoding then fails for lack of
// chunks. That must give the same Parse kind as bytes of no known format.
INSTANTIATE_TEST_SUITE_P(Inputs, DecodeImageSniff,
    ::testing::Values(SniffCase { "Png", Png(Gradient(4, 4, PixelFormat::Rgba8)), true },
        SniffCase { "Jpeg", *EncodeJpeg(Gradient(8, 8, PixelFormat::Rgb8), 80), true },
        SniffCase { "Empty", {}, false }, SniffCase { "Html", { '<', 'h', 't', 'm', 'l', '>' }, false },
        SniffCase { "PngSignatureOnly", { 0x89, 'P', 'N', 'G', 13, 10, 26, 10 }, false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Platform::Image
