#pragma once

namespace Game::Src::UI {

// Timing and distance constants shared by the app's views.
struct ConstantsUI {
    static constexpr float DefaultFadeAnimationDuration = 0.4f; // seconds
    static constexpr float ReferenceLongPressTresholdUnits = 0.15f;
};

} // namespace Game::Src::UI
