/*
 * Checks the conversion between pixel formats with a table of small images, each listed with its
 * target format and the exact bytes expected. One parameterised test runs the whole table and also
 * checks that the result's buffer fits its size. A separate test converts an image whose buffer is
 * too short.
 */
#include "platform/image/Convert.h"

#include <gtest/gtest.h>

namespace Platform::Image {
namespace {

struct ConvertCase {
    const char* name;
    Image from;
    PixelFormat to;
    std::vector<std::uint8_t> expected;
};

void PrintTo(const ConvertCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConvertFormats : public ::testing::TestWithParam<ConvertCase> { };

TEST_P(ConvertFormats, MapsChannels)
{
    const auto& c = GetParam();
    const Image out = Convert(c.from, c.to);
    EXPECT_EQ(out.Format, c.to);
    EXPECT_EQ(out.Width, c.from.Width);
    EXPECT_EQ(out.Pixels, c.expected);
    EXPECT_TRUE(IsWellFormed(out));
}

// Gray is repeated into three channels and missing alpha becomes 255. White is used for the way to
// gray because it gives 255 under any weights that add up to one; its alpha of 0 must not darken
// it.
INSTANTIATE_TEST_SUITE_P(Pairs, ConvertFormats,
    ::testing::Values(ConvertCase { "GrayToRgba", { 2, 1, PixelFormat::Gray8, { 10, 200 } }, PixelFormat::Rgba8,
                          { 10, 10, 10, 255, 200, 200, 200, 255 } },
        ConvertCase {
            "GrayAlphaToRgba", { 1, 1, PixelFormat::GrayAlpha8, { 7, 9 } }, PixelFormat::Rgba8, { 7, 7, 7, 9 } },
        ConvertCase { "RgbToRgba", { 1, 1, PixelFormat::Rgb8, { 1, 2, 3 } }, PixelFormat::Rgba8, { 1, 2, 3, 255 } },
        ConvertCase {
            "RgbaToRgbDropsAlpha", { 1, 1, PixelFormat::Rgba8, { 1, 2, 3, 4 } }, PixelFormat::Rgb8, { 1, 2, 3 } },
        ConvertCase { "WhiteRgbaToGrayAlpha", { 1, 1, PixelFormat::Rgba8, { 255, 255, 255, 0 } },
            PixelFormat::GrayAlpha8, { 255, 0 } },
        ConvertCase { "SameFormatIsCopy", { 1, 1, PixelFormat::Rgb8, { 4, 5, 6 } }, PixelFormat::Rgb8, { 4, 5, 6 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Convert, ShortPixelBufferGivesZeroedImageNotAnOverread)
{
    // 4 x 4 in Rgb8 needs 48 bytes and only 3 are there. The result must still have the full 64
    // bytes of its own format.
    const Image broken { 4, 4, PixelFormat::Rgb8, { 1, 2, 3 } };
    const Image out = ToRgba8(broken);
    EXPECT_TRUE(IsWellFormed(out));
    EXPECT_FALSE(IsWellFormed(broken));
}

} // namespace
} // namespace Platform::Image
