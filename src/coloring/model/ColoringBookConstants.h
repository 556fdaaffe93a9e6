/*
 * Holds compile-time constants shared by the coloring code.
 */
#pragma once

#include "platform/core/Math.h"

namespace Game::Src::ColoringBook {

struct ColoringBookConstants {
    static constexpr float LongPressTime = 0.6f;
    static constexpr float FillAnimationDuration = 0.5656f;
    // White with zero alpha, so it is fully transparent and differs from a picked opaque white.
    static constexpr Platform::Core::Color DefaultCustomPaletteColor { 1.f, 1.f, 1.f, 0.f };
};

struct Utils {
    static constexpr bool IsIphoneGenerationX() { return false; }
};

} // namespace Game::Src::ColoringBook
