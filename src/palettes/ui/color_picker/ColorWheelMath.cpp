/*
 * Converts wheel positions to colours and back with stateless functions. The forward path derives
 * a hue from the angle, then mixes in white and black by distance; the way back uses only the hue
 * and the smallest channel.
 */
#include "palettes/ui/color_picker/ColorWheelMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Game::Src::Palettes::UI {

using Platform::Core::Color;
using Platform::Core::Vector2;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Comparisons with NaN are false, so clamp alone would let it through.
float Clamp01(float x)
{
    return std::isnan(x) ? 0.f : std::clamp(x, 0.f, 1.f);
}

// asin(cos x) x 2/pi is a triangle wave between -1 and 1: each channel is a trapezoid over the hue circle.
float HueChannel(float angle)
{
    return Clamp01(std::asin(std::cos(angle)) * (2.f / Pi) * 1.5f + .5f);
}

// Undoes HueChannel over its slope: channel 1 gives 60 degrees and channel 0 gives 120, the
// slope's two ends.
float ChannelAngle(float channel)
{
    return std::acos(std::sin((channel - .5f) / 1.5f * Pi * .5f));
}

Color Lerp(Color a, Color b, float t)
{
    t = Clamp01(t);
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f };
}

} // namespace

// The edges a and b must differ, as their difference is the divisor.
float ColorWheelMath::Smoothstep(float a, float b, float x)
{
    const float t = Clamp01((x - a) / (b - a));
    return t * t * (3.f - 2.f * t);
}

Color ColorWheelMath::Sanitize(Color color)
{
    return { Clamp01(color.r), Clamp01(color.g), Clamp01(color.b), Clamp01(color.a) };
}

Color ColorWheelMath::PositionToColor(Vector2 uv)
{
    const float d = std::hypot(uv.x - .5f, uv.y - .5f);
    const float theta = std::atan2(.5f - uv.x, .5f - uv.y) + Pi;
    const Color hue { HueChannel(theta), HueChannel(2.f * Pi / 3.f - theta), HueChannel(4.f * Pi / 3.f - theta), 1.f };
    // At d = .375, c is about .84 and k is .35, so the black share k * k is about 12 %.
    const float c = Smoothstep(0.f, .5f, d);
    const float k = Smoothstep(.25f, .5f, d) * .7f;
    return Lerp(Lerp({ 1, 1, 1, 1 }, hue, c), { 0, 0, 0, 1 }, k * k);
}

Vector2 ColorWheelMath::ColorToPosition(Color color)
{
    const Color c = Sanitize(color);
    const float m = std::min({ c.r, c.g, c.b });
    const float spread = std::max({ c.r - m, c.g - m, c.b - m });
    // Equal channels (white, greys, black) have no hue; the formula below would divide by zero.
    if (spread <= 1e-6f)
        return { .5f, .5f };
    const float r = (c.r - m) / spread, g = (c.g - m) / spread, b = (c.b - m) / spread;
    float a = (ChannelAngle(r) - (ChannelAngle(g) - 2.f * Pi / 3.f) - (ChannelAngle(b) - 4.f * Pi / 3.f)) * 57.29578f;
    // Green and blue both arrive here with a = 300. Green takes the first branch and lands at 120
    // degrees; blue takes the second, 360 - 120 = 240.
    if ((g > 0 && b <= 0) || (g >= 1 && r <= 0))
        a -= 180.f;
    else
        a = 360.f - std::fmod(a, 180.f);
    const float radians = a * Pi / 180.f;
    return { (1.f + (1.f - m) * std::sin(radians)) / 2.f, (1.f + (1.f - m) * std::cos(radians)) / 2.f };
}

Vector2 ColorWheelMath::ClampToWheel(Vector2 uv)
{
    // A NaN length would fail the rim test below and be returned unchanged.
    if (std::isnan(uv.x) || std::isnan(uv.y))
        return { .5f, .5f };
    Vector2 offset { uv.x - .5f, uv.y - .5f };
    const float length = std::hypot(offset.x, offset.y);
    if (length > .5f)
        offset = { offset.x * .5f / length, offset.y * .5f / length };
    return { offset.x + .5f, offset.y + .5f };
}

} // namespace Game::Src::Palettes::UI
