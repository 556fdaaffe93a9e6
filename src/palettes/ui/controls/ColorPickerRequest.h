#pragma once

#include "palettes/model/Palette.h"
#include "palettes/model/PaletteColor.h"

#include <functional>
#include <memory>

namespace Game::Src::Palettes::UI {

// A custom swatch asks for its entry to be edited in the colour picker; the picker stores the
// result in the entry (and so in the palette's file) and makes it the tool's colour.
struct ColorPickerRequest {
    std::shared_ptr<Palette> Owner;
    PaletteColor Entry;
};

// Opens the colour picker for one request; the coloring scene supplies it (empty: no picker).
using ColorPickerOpener = std::function<void(const ColorPickerRequest&)>;

} // namespace Game::Src::Palettes::UI
