#pragma once

#include "platform/core/Math.h"

#include <functional>

namespace Game::Src::Palettes::UI {

// What a custom swatch asks of the colour picker: the colours to start from, whether the tool is a
// gradient one, and what to do with the result.
struct ColorPickerRequest {
    Platform::Core::Color Main { 1, 1, 1, 1 };
    Platform::Core::Color Secondary { 1, 1, 1, 1 };
    bool GradientMode = false;
    std::function<void(Platform::Core::Color main, Platform::Core::Color secondary)> Picked;
    std::function<void()> Deleted;
};

// Opens the colour picker for one request; the composition root supplies it (empty: no picker yet).
using ColorPickerOpener = std::function<void(ColorPickerRequest)>;

} // namespace Game::Src::Palettes::UI
