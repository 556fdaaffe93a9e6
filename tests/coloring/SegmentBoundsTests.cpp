/*
 * Checks that the bounding box of each segment colour comes out right from a small map. The map is
 * tried once with its pixels in CPU memory and once with only the GPU copy, and both have to give
 * the same boxes. Boxes are fractions of the picture's size, and a colour the map lacks gives an
 * empty one.
 */
#include "GpuTest.h"
#include "coloring/model/SegmentBounds.h"

#include <gtest/gtest.h>

namespace {

using Game::Src::ColoringBook::Model::PictureRegion;
using Game::Src::ColoringBook::Model::SegmentBounds;
using Platform::Core::Color;
using Platform::Core::Color32;
using Platform::Gfx::Texture;
using Platform::Gfx::TextureFormat;

class SegmentBoundsTest : public Tintara::Testing::GpuTest { };

constexpr Color32 Left { 10, 20, 200, 255 }, Right { 30, 40, 90, 255 };

// 8 x 4: the left segment takes columns 0-2, the right one columns 3-7 of rows 1-3 and nothing below.
std::shared_ptr<Texture> TwoSegments()
{
    auto map = Texture::Create(8, 4, TextureFormat::RGB8);
    // White stays visible in row 0 from column 3 on, and belongs to neither segment.
    map->Fill({ 255, 255, 255, 255 });
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            if (x < 3)
                map->SetPixel(x, y, Left);
            else if (y > 0)
                map->SetPixel(x, y, Right);
    return map;
}

void ExpectRegion(const PictureRegion& region, PictureRegion expected)
{
    EXPECT_FLOAT_EQ(region.X0, expected.X0);
    EXPECT_FLOAT_EQ(region.Y0, expected.Y0);
    EXPECT_FLOAT_EQ(region.X1, expected.X1);
    EXPECT_FLOAT_EQ(region.Y1, expected.Y1);
}

TEST_F(SegmentBoundsTest, BoundsAreTheSameWhetherTheMapLivesOnTheCpuOrOnlyOnTheGpu)
{
    auto gpuOnly = TwoSegments();
    gpuOnly->ReleaseCpuCopy();
    ASSERT_FALSE(gpuOnly->HasCpuCopy());
    for (auto map : { TwoSegments(), gpuOnly }) {
        SegmentBounds bounds;
        bounds.Reset(map);
        ExpectRegion(bounds.Of(Color::FromColor32(Left)), { 0.f, 0.f, 3.f / 8.f, 1.f });
        // Upper edges lie one past the last pixel: columns 3 to 7 of 8 give 3/8 to 1, and rows 1
        // to 3 of 4 give 0.25 to 1.
        ExpectRegion(bounds.Of(Color::FromColor32(Right)), { 3.f / 8.f, 0.25f, 1.f, 1.f });
        EXPECT_TRUE(bounds.Of(Color::FromColor32({ 99, 99, 99, 255 })).IsEmpty()) << "a segment the map lacks";
    }
}

} // namespace
