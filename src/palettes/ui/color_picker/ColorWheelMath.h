#pragma once

#include "platform/core/Math.h"

namespace Game::Src::Palettes::UI {

// The colour picker wheel's fixed colour model: white in the middle, the pure hues towards the rim,
// darkened from a quarter of the diameter outward (to 51 % of the hue at the rim). Positions are
// 0..1 over the wheel's square, (0.5, 0.5) its centre, hue angle 0 (red) straight up.
struct ColorWheelMath {
    static Platform::Core::Color PositionToColor(Platform::Core::Vector2 uv);
    // The approximate inverse: a colour placed by its hue and its smallest channel (brightness is
    // ignored). White, greys and black have no hue and sit in the middle; out-of-range channels are
    // clamped and NaN counts as 0, so the result is always a point on the wheel.
    static Platform::Core::Vector2 ColorToPosition(Platform::Core::Color color);
    static float Smoothstep(float a, float b, float x);
    // A point moved onto the wheel: farther than the rim from the centre, it goes to the rim in its
    // direction.
    static Platform::Core::Vector2 ClampToWheel(Platform::Core::Vector2 uv);
    // Channels clamped to 0..1, NaN as 0.
    static Platform::Core::Color Sanitize(Platform::Core::Color color);
};

} // namespace Game::Src::Palettes::UI
