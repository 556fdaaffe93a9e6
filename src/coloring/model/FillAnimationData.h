#pragma once

#include "platform/core/Math.h"

namespace Game::Src::ColoringBook::Model {

// A segment's look before a fill, for the view's fill animation.
struct FillAnimationData {
    Platform::Core::Color SegmentColor;
    Platform::Core::Color MainColor;
    Platform::Core::Color SecondaryColor;
    Platform::Core::Color EffectColor;
    float StartTime = 0.f; // seconds since the coloring scene was loaded
};

} // namespace Game::Src::ColoringBook::Model
