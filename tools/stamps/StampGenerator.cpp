/*
 * Draws brush stamps and two lookup images in memory from plain arithmetic. The shape functions
 * start from a white square with zero alpha, then work out a coverage value per pixel and pass it
 * to one shared helper that only ever raises alpha. Random shapes advance their own copy of the
 * seed, so their draws must keep their order for the output to stay the same. The final list pairs
 * each image with its relative path.
 */
#include "StampGenerator.h"

#include <algorithm>
#include <cmath>

namespace Tools::Stamps {

using Platform::Image::Image;
using Platform::Image::PixelFormat;

namespace {

Image WhiteStamp(int side)
{
    Image image { side, side, PixelFormat::Rgba8,
        std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4) };
    for (std::size_t i = 0; i < image.Pixels.size(); i += 4)
        image.Pixels[i] = image.Pixels[i + 1] = image.Pixels[i + 2] = 255;
    return image;
}

// Clamps first, so callers may pass any finite ramp value, then rounds: 0.5 becomes 128. Keeping
// the larger alpha lets overlapping dots merge without a faint rim erasing a solid centre. The
// coordinates are not checked and must lie inside the image.
void SetAlpha(Image& image, int x, int y, float alpha)
{
    const auto value = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255.f));
    auto& pixel = image.Pixels[(static_cast<std::size_t>(y) * image.Width + x) * 4 + 3];
    pixel = std::max(pixel, value);
}

// Distance of a pixel centre from the image centre, in units of the radius.
float RelativeRadius(int side, int x, int y)
{
    const float half = side / 2.f;
    const float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
    return std::sqrt(dx * dx + dy * dy);
}

std::uint32_t Next(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    // The low bits of a generator of this kind repeat after short periods, so they are dropped.
    return state >> 8;
}

float Unit(std::uint32_t& state)
{
    return static_cast<float>(Next(state) & 0xFFFF) / 65535.f;
}

} // namespace

Image HardDisc(int side, float edgeSoftness)
{
    Image image = WhiteStamp(side);
    // Turns a softness in pixels into radius units: 1.5 on a 64 pixel side gives 0.046875. The
    // ramp is centred on the rim, where alpha is one half. The softness is a divisor, so it must
    // be above zero.
    const float edge = edgeSoftness / (side / 2.f);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            SetAlpha(image, x, y, (1.f - RelativeRadius(side, x, y)) / edge + 0.5f);
    return image;
}

Image SoftDisc(int side)
{
    Image image = WhiteStamp(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float r = RelativeRadius(side, x, y);
            SetAlpha(image, x, y, r >= 1.f ? 0.f : std::exp(-4.f * r * r) * (1.f - r));
        }
    return image;
}

Image SprayDots(int side, int dots, std::uint32_t seed)
{
    Image image = WhiteStamp(side);
    for (int i = 0; i < dots; ++i) {
        const float angle = Unit(seed) * 6.2831853f;
        // The square root spreads dots evenly by area; without it they would crowd the centre. The
        // 2 pixel margin leaves room for a dot's 1.5 pixel reach.
        const float radius = std::sqrt(Unit(seed)) * (side / 2.f - 2.f);
        const float cx = side / 2.f + radius * std::cos(angle), cy = side / 2.f + radius * std::sin(angle);
        for (int y = std::max(0, static_cast<int>(cy) - 2); y < std::min(side, static_cast<int>(cy) + 3); ++y)
            for (int x = std::max(0, static_cast<int>(cx) - 2); x < std::min(side, static_cast<int>(cx) + 3); ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                SetAlpha(image, x, y, 1.5f - d);
            }
    }
    return image;
}

Image GrainDisc(int side, std::uint32_t seed)
{
    Image image = WhiteStamp(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float r = RelativeRadius(side, x, y);
            // Drawn before the radius test, so pixels outside the disc use up a random number too.
            const float grain = 0.55f + 0.45f * Unit(seed);
            SetAlpha(image, x, y, r >= 1.f ? 0.f : grain * std::min(1.f, (1.f - r) * 4.f));
        }
    return image;
}

Image MarkerTip(int side)
{
    Image image = WhiteStamp(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // A flat, slanted ellipse like a chisel tip, with even translucent ink.
            const float half = side / 2.f;
            const float u = (x + 0.5f - half) / half, v = (y + 0.5f - half) / half;
            // Turns the axes by 45 degrees; the ellipse is longest along a, about 0.95 of the
            // radius against 0.5 along b.
            const float a = 0.7071f * (u + v), b = 0.7071f * (u - v);
            const float r = std::sqrt(a * a / 0.9f + b * b / 0.25f);
            SetAlpha(image, x, y, std::clamp((1.f - r) * 8.f, 0.f, 1.f) * 0.55f);
        }
    return image;
}

Image ColorsDefault()
{
    return Image { 256, 256, PixelFormat::Rgb8, std::vector<std::uint8_t>(256 * 256 * 3, 255) };
}

Image EffectsDefault(std::uint8_t outlineGray)
{
    Image image { 256, 256, PixelFormat::Rgb8, std::vector<std::uint8_t>(256 * 256 * 3, 0) };
    // Lookup pixel (255, 255) is the top-right corner: row 0 of the file, which runs top to bottom.
    const std::size_t corner = 255 * 3;
    image.Pixels[corner] = image.Pixels[corner + 1] = image.Pixels[corner + 2] = outlineGray;
    return image;
}

std::vector<GeneratedImage> AllImages()
{
    return {
        { "brushes/round_pen.png", HardDisc(64, 1.5f) },
        { "brushes/soft_airbrush.png", SoftDisc(64) },
        { "brushes/spray_dots.png", SprayDots(64, 40, 7u) },
        { "brushes/chalk_grain.png", GrainDisc(32, 11u) },
        { "brushes/marker_tip.png", MarkerTip(64) },
        { "images/ColorsDefault.png", ColorsDefault() },
        { "images/EffectsDefault.png", EffectsDefault(0x21) },
    };
}

} // namespace Tools::Stamps
