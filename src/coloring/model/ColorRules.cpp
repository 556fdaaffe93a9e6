/*
 * Computes the colour of a pixel on the CPU. Combine asks FillColor for the segment's fill and
 * blends the paint over it; FillColor decodes the effect colour into a gradient kind and origin.
 * Both gradient shapes only measure a distance and share Gradient for the rest.
 */
#include "coloring/model/ColorRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game::Src::ColoringBook::Model::ColorRules {

namespace {

// Without a time offset this is a plain ramp: distance 0.1 in a segment of size 0.2 gives d = 0.5,
// halfway between the colours. With an offset, the sine turns it into a wave between 0 and 1.
Color Gradient(float distance, Color mainColor, Color secondaryColor, float segmentSize, float timeOffset)
{
    float d = distance / std::max(segmentSize, MinSegmentSize) - timeOffset;
    if (std::fabs(timeOffset) > std::numeric_limits<float>::min())
        d = (std::sin(4.f * d) + 1.f) / 2.f;
    return Color::Lerp(mainColor, secondaryColor, std::clamp(d, 0.f, 1.f));
}

} // namespace

Color RadialGradient(
    Vector2 center, Vector2 pixelPosition, Color mainColor, Color secondaryColor, float segmentSize, float timeOffset)
{
    return Gradient((center - pixelPosition).Length(), mainColor, secondaryColor, segmentSize, timeOffset);
}

Color LinearGradient(
    Vector2 center, Vector2 pixelPosition, Color mainColor, Color secondaryColor, float segmentSize, float timeOffset)
{
    return Gradient(std::fabs(center.x - pixelPosition.x), mainColor, secondaryColor, segmentSize, timeOffset);
}

int ToolNumber(Color effect)
{
    // Rounding matters because the number was stored as a fraction of 255: a product just below 3
    // must still give 3, not 2.
    return static_cast<int>(std::lround(effect.r * 255.f));
}

// Kinds below 3 are still radial, 3 is animated radial, 4 to 27 still linear, 28 to 51 animated
// linear, and anything higher is the flat main colour. The effect's g and b hold the gradient
// origin, and the segment's b its size.
Color FillColor(Color segment, Color mainColor, Color secondaryColor, Color effect, Vector2 position, float time)
{
    const int kind = ToolNumber(effect);
    const Vector2 origin { effect.g, effect.b };
    const float size = segment.b;
    if (kind < 3)
        return RadialGradient(origin, position, mainColor, secondaryColor, size, 0.f);
    if (kind == 3)
        return RadialGradient(origin, position, mainColor, secondaryColor, size, time * AnimationSpeed);
    if (kind < 28)
        return LinearGradient(origin, position, mainColor, secondaryColor, size, 0.f);
    if (kind <= 51)
        return LinearGradient(origin, position, mainColor, secondaryColor, size, time * AnimationSpeed);
    return mainColor;
}

Color Combine(
    Color segment, Color mainColor, Color secondaryColor, Color effect, Color paint, Vector2 position, float time)
{
    const Color fill = FillColor(segment, mainColor, secondaryColor, effect, position, time);
    const float a = paint.a;
    return { paint.r * a + (1.f - a) * fill.r, paint.g * a + (1.f - a) * fill.g, paint.b * a + (1.f - a) * fill.b,
        1.f };
}

// Opaque black gives 255 and opaque white 0; black at alpha 128 gives 128.
std::uint8_t LineCoverage(Platform::Core::Color32 outline)
{
    // The shaders' rule: alpha x (1 - luma).
    const float luma = (0.299f * outline.r + 0.587f * outline.g + 0.114f * outline.b) / 255.f;
    const float coverage = static_cast<float>(outline.a) * (1.f - luma);
    // The l suffixes match the long that lround returns, since std::clamp needs a single type.
    return static_cast<std::uint8_t>(std::clamp(std::lround(coverage), 0l, 255l));
}

} // namespace Game::Src::ColoringBook::Model::ColorRules
