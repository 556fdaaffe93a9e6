// Screen <-> world conversions and the view-projection of the orthographic camera.
#include "platform/camera/OrthographicCamera.h"

#include <gtest/gtest.h>

namespace {

using Platform::Camera::OrthographicCamera;
using Platform::Core::Vector2;

// The tolerance is absolute and serves both world units and pixels. For pixel values between 1024
// and 2048 a float steps by about 0.00012, so a round trip has room for about eight steps of
// rounding.
constexpr float Tolerance = 1e-3f;

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, Tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, Tolerance) << what;
}

OrthographicCamera MakeCamera(int width, int height, Vector2 position, float size)
{
    OrthographicCamera camera;
    camera.SetScreenSize(width, height);
    camera.SetPosition(position);
    camera.SetOrthographicSize(size);
    return camera;
}

TEST(OrthographicCameraTest, ScreenCornersAndCentreMapToTheVisibleRect)
{
    struct Case {
        int Width, Height;
        Vector2 Position;
        float Size;
    };
    const Case cases[] = {
        { 1080, 1920, { 0, 0 }, 18 },
        { 1536, 2048, { 2.5f, -4 }, 16.2f },
        { 1920, 1080, { -7, 3 }, 5 },
    };
    for (const auto& c : cases) {
        const auto camera = MakeCamera(c.Width, c.Height, c.Position, c.Size);
        // The orthographic size is half the visible height, so half the width is that size times
        // the aspect ratio. For 1920x1080 at size 5 this gives 5 * 1920 / 1080 = 8.89, and the
        // left edge lies at -7 - 8.89 = -15.89.
        const float halfWidth = c.Size * c.Width / c.Height;
        const std::string what = std::to_string(c.Width) + "x" + std::to_string(c.Height);
        const float w = static_cast<float>(c.Width), h = static_cast<float>(c.Height);
        // Screen pixels run from the top-left corner, y down; the world runs y up.
        ExpectNear(
            camera.ScreenToWorld({ 0, 0 }), { c.Position.x - halfWidth, c.Position.y + c.Size }, what + " top-left");
        ExpectNear(camera.ScreenToWorld({ w, h }), { c.Position.x + halfWidth, c.Position.y - c.Size },
            what + " bottom-right");
        ExpectNear(camera.ScreenToWorld({ w / 2, h / 2 }), c.Position, what + " centre");
        for (Vector2 screen : { Vector2 { 13, 700 }, Vector2 { w - 1, 5 }, Vector2 { w * 0.3f, h * 0.9f } })
            ExpectNear(camera.WorldToScreen(camera.ScreenToWorld(screen)), screen, what + " round trip");
    }
}

TEST(OrthographicCameraTest, ViewProjectionAgreesWithTheScreenMapping)
{
    const auto camera = MakeCamera(1080, 1920, { 1.5f, -2 }, 9);
    const auto matrix = camera.ViewProjection();
    // The first point is the camera position, so it lands at clip (0, 0). The last sits just
    // inside the top-right corner: the half width is 9 * 1080 / 1920 = 5.0625, which puts the
    // right edge at 6.5625 and the top edge at -2 + 9 = 7.
    for (Vector2 world : { Vector2 { 1.5f, -2 }, Vector2 { -3, 4 }, Vector2 { 6.56f, 7 } }) {
        const Vector2 screen = camera.WorldToScreen(world);
        const Vector2 clip = matrix.Apply(world);
        // Clip space is y up over the drawable: x = -1 at the left edge, y = +1 at the top edge.
        EXPECT_NEAR(clip.x, screen.x / 1080.f * 2.f - 1.f, Tolerance);
        EXPECT_NEAR(clip.y, 1.f - screen.y / 1920.f * 2.f, Tolerance);
    }
}

TEST(OrthographicCameraTest, DegenerateSizesStayUsable)
{
    // Zero or negative pixel counts are raised to 1 and a size of zero becomes positive, because
    // the mappings divide by these values. The point (0.5, 0.5) is then the centre of a 1x1
    // screen.
    auto camera = MakeCamera(0, -5, { 0, 0 }, 0);
    const Vector2 world = camera.ScreenToWorld({ 0.5f, 0.5f });
    EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y));
    EXPECT_GT(camera.OrthographicSize(), 0.f);
    EXPECT_EQ(camera.ScreenWidth(), 1);
    EXPECT_EQ(camera.ScreenHeight(), 1);
}

} // namespace
