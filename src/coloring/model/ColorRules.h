#pragma once

#include "platform/core/Math.h"

#include <cstdint>

namespace Game::Src::ColoringBook::Model {

using Platform::Core::Color;
using Platform::Core::Vector2;

// CPU twins of the combine shader's colour rule (the eye dropper and the tests read them).
namespace ColorRules {

// Wave speed of the animated gradients, per second of scene time.
inline constexpr float AnimationSpeed = 0.4f;
// The smallest segment size a segment map can encode; a size of 0 would divide by zero.
inline constexpr float MinSegmentSize = 1.f / 255.f;

Color RadialGradient(
    Vector2 center, Vector2 pixelPosition, Color mainColor, Color secondaryColor, float segmentSize, float timeOffset);
Color LinearGradient(
    Vector2 center, Vector2 pixelPosition, Color mainColor, Color secondaryColor, float segmentSize, float timeOffset);

// Fill colour of a segment by its effect kind, at `position` and scene time `time`.
Color FillColor(Color segment, Color mainColor, Color secondaryColor, Color effect, Vector2 position, float time);

// Fill colour with the paint layer over it by the paint's alpha; alpha 1.
Color Combine(
    Color segment, Color mainColor, Color secondaryColor, Color effect, Color paint, Vector2 position, float time);

int ToolNumber(Color effect);

// How much a line-art pixel covers what lies under it: its alpha times its darkness, in 8 bits.
std::uint8_t LineCoverage(Platform::Core::Color32 outline);

} // namespace ColorRules
} // namespace Game::Src::ColoringBook::Model
