#pragma once

#include "platform/core/Math.h"
#include "platform/rx/ReactiveProperty.h"
#include "variables/TypedVariables.h"

namespace Game::Src::Palettes::UI {

// What the eye dropper's controller, its magnifier and the camera share. IsEyeDropping is the
// registry's flag, so the camera (which keeps still while it is set) needs no eye dropper.
struct EyeDropperModel {
    explicit EyeDropperModel(Brelk::Variables::BoolVariable& isEyeDropping)
        : IsEyeDropping(isEyeDropping)
    {
    }

    Brelk::Variables::BoolVariable& IsEyeDropping;
    Platform::Rx::ReactiveProperty<bool> HasValidPosition { false };
    // The sample point in screen pixels (top-left origin, y down).
    Platform::Rx::ReactiveProperty<Platform::Core::Vector2> EyeDropperScreenPosition;
    Platform::Rx::ReactiveProperty<Platform::Core::Color> MainColor { Platform::Core::Color { 0, 0, 0, 0 } };
    Platform::Rx::ReactiveProperty<Platform::Core::Color> SecondaryColor { Platform::Core::Color { 0, 0, 0, 0 } };
};

} // namespace Game::Src::Palettes::UI
