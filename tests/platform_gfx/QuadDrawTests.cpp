/*
 * Draws coloured quads into small targets and checks single pixels after reading them back. Quads
 * are placed in pixel coordinates with the origin at the bottom left, and Matrix4::PixelSpace maps
 * such coordinates to clip space. Positions are chosen so that quad edges fall on pixel borders,
 * which allows exact colour comparison. The last cases cover a draw larger than one batch and a
 * draw to the screen.
 */
#include "GfxTestSupport.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/QuadBatch.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

using Platform::Core::Color32;
using Platform::Core::Vector2;
using Platform::Gfx::Material;
using Platform::Gfx::Matrix4;
using Platform::Gfx::Quad;
using Platform::Gfx::QuadBatch;

TEST(PixelSpace, MapsTargetCornersToClipCorners)
{
    const Matrix4 m = Matrix4::PixelSpace(200, 100);
    struct Case {
        Vector2 Pixel, Clip;
    };
    // Each axis maps as pixel / size * 2 - 1. For (50, 100) in 200 x 100, x is 50 / 200 * 2 - 1 =
    // -0.5 and y is 100 / 100 * 2 - 1 = 1.
    const Case cases[] = { { { 0, 0 }, { -1, -1 } }, { { 200, 100 }, { 1, 1 } }, { { 100, 50 }, { 0, 0 } },
        { { 50, 100 }, { -0.5f, 1 } } };
    for (const auto& c : cases) {
        const Vector2 clip = m.Apply(c.Pixel);
        EXPECT_NEAR(clip.x, c.Clip.x, 1e-6f);
        EXPECT_NEAR(clip.y, c.Clip.y, 1e-6f);
    }
    EXPECT_EQ(Matrix4::Identity() * m, m);
}

class QuadDrawTest : public Tintara::Testing::GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it must be checked here
        // before a shader is loaded.
        if (IsSkipped())
            return;
        _shader = Tintara::Testing::TestShader("vertex_color");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use _shader
        // without checking it.
        ASSERT_TRUE(_shader);
    }
    std::shared_ptr<Platform::Gfx::ShaderProgram> _shader;
};

TEST_F(QuadDrawTest, QuadsLandAtTheirPixelPositionsWithTheirOwnTint)
{
    auto target = Device().CreateRenderTarget(8, 4);
    target->Clear({ 0, 0, 0, 0 });
    Material material(_shader);
    // A centre of 0.5 with size 1 covers pixel 0. The second quad spans 6 - 1 to 6 + 1 in x and 3
    // - 1 to 3 + 1 in y, which is pixels 5 and 6 by 2 and 3.
    const Quad quads[] = {
        { .Center = { 0.5f, 0.5f }, .Size = { 1, 1 }, .Tint = { 1, 0, 0, 1 } },
        { .Center = { 6.f, 3.f }, .Size = { 2, 2 }, .Tint = { 0, 0, 1, 1 } },
    };
    target->DrawQuads(material, quads);
    auto back = target->ReadPixels();
    EXPECT_EQ(back->GetPixel(0, 0), (Color32 { 255, 0, 0, 255 }));
    EXPECT_EQ(back->GetPixel(1, 0), (Color32 { 0, 0, 0, 0 }));
    for (int y : { 2, 3 })
        for (int x : { 5, 6 })
            EXPECT_EQ(back->GetPixel(x, y), (Color32 { 0, 0, 255, 255 })) << x << "," << y;
    // These two pixels touch the blue quad on its left and lower side, so a shift by one pixel
    // would show.
    EXPECT_EQ(back->GetPixel(4, 2), (Color32 { 0, 0, 0, 0 }));
    EXPECT_EQ(back->GetPixel(6, 1), (Color32 { 0, 0, 0, 0 }));
}

TEST_F(QuadDrawTest, RotationTurnsTheQuadAboutItsCentre)
{
    auto target = Device().CreateRenderTarget(5, 5);
    target->Clear({ 0, 0, 0, 0 });
    Material material(_shader);
    // Unrotated, the bar would fill row 2. A quarter turn about its centre makes it fill column 2
    // from bottom to top.
    const Quad bar {
        .Center = { 2.5f, 2.5f }, .Size = { 5, 1 }, .Rotation = std::numbers::pi_v<float> / 2, .Tint = { 0, 1, 0, 1 }
    };
    target->DrawQuads(material, std::span<const Quad>(&bar, 1));
    auto back = target->ReadPixels();
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(back->GetPixel(2, y), (Color32 { 0, 255, 0, 255 })) << y;
        EXPECT_EQ(back->GetPixel(1, y), (Color32 { 0, 0, 0, 0 })) << y;
    }
}

TEST_F(QuadDrawTest, MoreQuadsThanOneBatchHoldsAreAllDrawn)
{
    const int side = 48; // 2304 one-pixel quads, more than a batch
    // Guards the test itself: with a capacity of 2304 or more, one batch would do and the split
    // would go untested.
    ASSERT_GT(static_cast<std::size_t>(side * side), QuadBatch::Capacity);
    auto target = Device().CreateRenderTarget(side, side);
    target->Clear({ 0, 0, 0, 0 });
    std::vector<Quad> quads;
    // Each quad fills exactly one pixel, so a lost or misplaced quad leaves a transparent gap.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            quads.push_back({ .Center = { x + 0.5f, y + 0.5f }, .Size = { 1, 1 }, .Tint = { 1, 1, 1, 1 } });
    Material material(_shader);
    target->DrawQuads(material, quads);
    auto back = target->ReadPixels();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            ASSERT_EQ(back->GetPixel(x, y), (Color32 { 255, 255, 255, 255 })) << x << "," << y;
}

TEST_F(QuadDrawTest, TheScreenIsATargetTooAndItsImageHasTheTopRowFirst)
{
    const auto size = Device().GetDrawableSize();
    // With at least two rows, the bottom-left and top-left pixels checked below are different
    // ones.
    ASSERT_GT(size.Width, 1);
    ASSERT_GT(size.Height, 1);
    // A null target stands for the screen.
    Device().SetActiveTarget(nullptr);
    Device().ClearActive({ 0, 0, 0, 1 });
    Material material(_shader);
    const Quad corner { .Center = { 0.5f, 0.5f }, .Size = { 1, 1 }, .Tint = { 1, 0, 0, 1 } };
    Device().DrawQuads(material, std::span<const Quad>(&corner, 1));
    const auto image = Device().ReadDrawable();
    ASSERT_EQ(image.Width, size.Width);
    // The quad is drawn at y = 0, the bottom, which is the last row of an image stored top row
    // first. At four bytes a pixel, a 100 x 50 image would put it at byte 49 * 100 * 4 = 19600.
    const std::size_t bottomLeft = static_cast<std::size_t>(size.Height - 1) * size.Width * 4;
    EXPECT_EQ(image.Pixels[bottomLeft], 255);
    EXPECT_EQ(image.Pixels[0], 0);
}

} // namespace
