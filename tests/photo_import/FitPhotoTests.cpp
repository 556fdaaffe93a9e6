/*
 * Checks that FitPhoto shrinks a picture until its longer side equals the limit, and hands back a
 * picture within the limit unchanged. Input pictures are painted in memory with a known colour on
 * each half, so a few output pixels are enough to judge both layout and filtering.
 */
#include "photo_import/PhotoToPage.h"

#include <gtest/gtest.h>

namespace {

namespace PhotoImport = Game::Src::UI::Windows::Menu::PhotoImport;
using Platform::Image::Image;
using Platform::Image::PixelFormat;

// Left half red, right half blue; alternate rows of the right half darker, so a box filter shows
// as an average.
Image Halves(int width, int height)
{
    Image image { width, height, PixelFormat::Rgba8, {} };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            const std::uint8_t blue = (y % 2 == 0) ? 255 : 155;
            for (const std::uint8_t c :
                { std::uint8_t(left ? 255 : 0), std::uint8_t(0), std::uint8_t(left ? 0 : blue), std::uint8_t(255) })
                image.Pixels.push_back(c);
        }
    return image;
}

const std::uint8_t* Pixel(const Image& image, int x, int y)
{
    // Rows follow each other without gaps, four bytes per pixel. The pointer leads into the
    // image's own storage, so the image has to outlive it.
    return &image.Pixels[(static_cast<std::size_t>(y) * image.Width + x) * 4u];
}

TEST(FitPhoto, ALargePhotoIsScaledDownToTheSideKeepingItsShapeAndColours)
{
    struct Case {
        int Width, Height, MaxSide, OutWidth, OutHeight;
    };
    // The shorter side follows the ratio: 4000 x 3000 into 1024 gives 3000 * 1024 / 4000 = 768.
    for (const Case c : { Case { 300, 100, 60, 60, 20 }, Case { 100, 300, 60, 20, 60 },
             Case { 4000, 3000, 1024, 1024, 768 }, Case { 90, 90, 30, 30, 30 } }) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << " into " << c.MaxSide);
        const auto fitted = PhotoImport::FitPhoto(Halves(c.Width, c.Height), c.MaxSide);
        ASSERT_EQ(fitted.Width, c.OutWidth);
        ASSERT_EQ(fitted.Height, c.OutHeight);
        ASSERT_EQ(fitted.Format, PixelFormat::Rgba8);
        const auto* left = Pixel(fitted, 0, fitted.Height / 2);
        EXPECT_EQ((std::vector<int> { left[0], left[1], left[2], left[3] }), (std::vector<int> { 255, 0, 0, 255 }));
        // Several source rows per output row: the light and dark blue rows are averaged, not sampled.
        const auto* right = Pixel(fitted, fitted.Width - 1, fitted.Height / 2);
        EXPECT_EQ(right[0], 0);
        // The two blues, 255 and 155, average to about 205. Picking a single row would give one of
        // the two, and both lie outside 175 to 235.
        EXPECT_GT(right[2], 175);
        EXPECT_LT(right[2], 235);
    }
}

TEST(FitPhoto, APhotoThatFitsIsKeptAsItIs)
{
    const auto photo = Halves(64, 40);
    // 64 equals the longer side, the edge of what still fits; 2048 shows that small photos are not
    // enlarged.
    for (const int side : { 64, 2048 }) {
        const auto fitted = PhotoImport::FitPhoto(photo, side);
        EXPECT_EQ(fitted.Width, 64);
        EXPECT_EQ(fitted.Height, 40);
        EXPECT_EQ(fitted.Pixels, photo.Pixels);
    }
}

} // namespace
