/*
 * Pins down the mapping between points of the unit-square wheel and colours in both directions,
 * and the clamp that brings points back onto the wheel. The helpers turn a point into an angle
 * around the centre (.5, .5) and back, so hues can be compared as angles where the distance from
 * the centre is only approximate. The remaining cases aim at the fragile places: the seams between
 * hue sectors, colours without a hue, NaN and infinity. The tests share no state and can run in
 * any order.
 */
#include "palettes/ui/color_picker/ColorWheelMath.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <optional>

namespace {

using Game::Src::Palettes::UI::ColorWheelMath;
using Platform::Core::Color;
using Platform::Core::Vector2;

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Degrees clockwise from straight up, as the wheel lays out its hues.
float AngleOf(Vector2 uv)
{
    // The x offset goes in first, the reverse of the usual atan2 order, which puts zero at the top
    // and makes angles grow clockwise. The right edge (1, .5) gives 90; the left edge (0, .5)
    // gives -90, which becomes 270.
    float degrees = std::atan2(uv.x - .5f, uv.y - .5f) * 180.f / Pi;
    return degrees < 0 ? degrees + 360.f : degrees;
}

float AngleDistance(float a, float b)
{
    // Takes the shorter way round: 359 and 1 differ by 358, so the result is 2. Without this, hues
    // on either side of red would look far apart.
    const float d = std::fmod(std::abs(a - b), 360.f);
    return std::min(d, 360.f - d);
}

Vector2 OnWheel(float degrees, float radius)
{
    // The reverse of AngleOf, with sine on x and cosine on y for the same reason: 90 degrees at
    // radius .25 is (.75, .5).
    const float r = degrees * Pi / 180.f;
    return { .5f + radius * std::sin(r), .5f + radius * std::cos(r) };
}

bool Finite(Vector2 p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

TEST(ColorWheel, FixedColoursAtKnownPlaces)
{
    // Going outwards, white first turns into the full hue and then darkens. Halfway to the rim red
    // is (1, .5, .5); on the rim brightness is .51, so the hue at 90 degrees, (.5, 1, 0), becomes
    // (.255, .51, 0).
    const struct {
        const char* Name;
        Vector2 Uv;
        Color Expected;
    } cases[] = {
        { "centre is white", { .5f, .5f }, { 1, 1, 1, 1 } },
        { "top of the rim is red at 51 %", { .5f, 1.f }, { .51f, 0, 0, 1 } },
        { "right of the rim is between yellow and green", OnWheel(90, .5f), { .255f, .51f, 0, 1 } },
        { "bottom of the rim is cyan", { .5f, 0.f }, { 0, .51f, .51f, 1 } },
        { "a quarter out is the pale hue, not yet darkened", OnWheel(0, .25f), { 1, .5f, .5f, 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const Color got = ColorWheelMath::PositionToColor(c.Uv);
        EXPECT_NEAR(got.r, c.Expected.r, .01f);
        EXPECT_NEAR(got.g, c.Expected.g, .01f);
        EXPECT_NEAR(got.b, c.Expected.b, .01f);
        EXPECT_EQ(got.a, 1.f);
    }
}

// The inverse places a wheel colour at its own hue; its distance from the centre is approximate
// (brightness is ignored), but placing it again from there changes nothing more.
TEST(ColorWheel, WheelColoursRoundTripToTheirHue)
{
    // The centre is left out because white has no hue to return to. Steps of 7.5 are exact in a
    // float, so the loop hits the sector borders, such as 120 and 180, precisely.
    for (float radius : { .15f, .3f, .45f, .5f })
        for (float degrees = 0; degrees < 360.f; degrees += 7.5f) {
            SCOPED_TRACE(::testing::Message() << "angle " << degrees << " radius " << radius);
            const Color colour = ColorWheelMath::PositionToColor(OnWheel(degrees, radius));
            const Vector2 placed = ColorWheelMath::ColorToPosition(colour);
            ASSERT_TRUE(Finite(placed));
            EXPECT_LT(AngleDistance(AngleOf(placed), degrees), .5f);
            EXPECT_LE(std::hypot(placed.x - .5f, placed.y - .5f), .5f + 1e-5f) << "on the wheel";
            // The second trip starts from the placed point, whose radius may differ from the first
            // one; only its hue has to hold.
            const Vector2 again = ColorWheelMath::ColorToPosition(ColorWheelMath::PositionToColor(placed));
            EXPECT_LT(AngleDistance(AngleOf(again), degrees), .5f);
        }
}

// Hue 180 (cyan) is where the inverse switches formula branches: colours on either side of it
// must land next to each other, not on opposite sides of the wheel.
TEST(ColorWheel, NoJumpAcrossCyanOrRed)
{
    // Each pair lies around a border between hue sectors. The first pair has hues of about 178.8
    // and 181.2 degrees, 2.4 apart and well under the limit of 5; the red pair sits at about 1.2
    // and 358.8.
    const struct {
        const char* Name;
        Color A, B;
        float Degrees;
    } cases[] = {
        { "cyan, more green or more blue", { 0, 1, .98f, 1 }, { 0, .98f, 1, 1 }, 180 },
        { "exact cyan against near cyan", { 0, 1, 1, 1 }, { .01f, 1, 1, 1 }, 180 },
        { "red, towards yellow or magenta", { 1, .02f, 0, 1 }, { 1, 0, .02f, 1 }, 0 },
        { "green, towards yellow or cyan", { .02f, 1, 0, 1 }, { 0, 1, .02f, 1 }, 120 },
        { "blue, towards cyan or magenta", { 0, .02f, 1, 1 }, { .02f, 0, 1, 1 }, 240 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const Vector2 a = ColorWheelMath::ColorToPosition(c.A), b = ColorWheelMath::ColorToPosition(c.B);
        EXPECT_LT(AngleDistance(AngleOf(a), AngleOf(b)), 5.f);
        EXPECT_LT(AngleDistance(AngleOf(a), c.Degrees), 5.f);
    }
}

// Colours without a hue, and colours no wheel can make, still give a point on the wheel.
TEST(ColorWheel, ColoursWithoutHueOrOutOfRangeStayOnTheWheel)
{
    // An empty Expected means that only a finite point on the wheel is required. The almost grey
    // entry differs from grey by a tiny rounding amount, which must not be read as a hue and
    // thrown outwards.
    const struct {
        const char* Name;
        Color Input;
        std::optional<Vector2> Expected;
    } cases[] = {
        { "white", { 1, 1, 1, 1 }, Vector2 { .5f, .5f } },
        { "grey", { .5f, .5f, .5f, 1 }, Vector2 { .5f, .5f } },
        { "black", { 0, 0, 0, 1 }, Vector2 { .5f, .5f } },
        { "transparent white (an empty slot)", { 1, 1, 1, 0 }, Vector2 { .5f, .5f } },
        { "almost grey", { .5f, .5f, .5000001f, 1 }, Vector2 { .5f, .5f } },
        { "NaN channels", { NaN, NaN, NaN, NaN }, Vector2 { .5f, .5f } },
        { "one NaN channel among red", { 1, NaN, 0, 1 }, std::nullopt },
        { "channels above one", { 3, -1, 0, 1 }, std::nullopt },
        { "infinite channel", { std::numeric_limits<float>::infinity(), 0, 0, 1 }, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const Vector2 placed = ColorWheelMath::ColorToPosition(c.Input);
        ASSERT_TRUE(Finite(placed));
        EXPECT_LE(std::hypot(placed.x - .5f, placed.y - .5f), .5f + 1e-5f);
        if (c.Expected) {
            EXPECT_NEAR(placed.x, c.Expected->x, 1e-5f);
            EXPECT_NEAR(placed.y, c.Expected->y, 1e-5f);
        }
    }
    // Clamped out-of-range red sits where red does.
    EXPECT_LT(AngleDistance(AngleOf(ColorWheelMath::ColorToPosition({ 3, -1, 0, 1 })), 0), .5f);
}

TEST(ColorWheel, PointsPastTheRimMoveOntoItInTheirDirection)
{
    // Points outside are pulled along the line to the centre: (.5, 2) is 1.5 above it and comes
    // back to .5 above. (.6, .6) is only about .14 away and stays put, while a NaN coordinate
    // gives the centre.
    const struct {
        Vector2 In, Out;
    } cases[] = {
        { { .5f, 2.f }, { .5f, 1.f } },
        { { -1.f, .5f }, { 0.f, .5f } },
        { { 1.5f, 1.5f }, { .5f + .5f / std::sqrt(2.f), .5f + .5f / std::sqrt(2.f) } },
        { { .6f, .6f }, { .6f, .6f } },
        { { NaN, .5f }, { .5f, .5f } },
    };
    for (const auto& c : cases) {
        const Vector2 got = ColorWheelMath::ClampToWheel(c.In);
        EXPECT_NEAR(got.x, c.Out.x, 1e-5f);
        EXPECT_NEAR(got.y, c.Out.y, 1e-5f);
    }
}

} // namespace
