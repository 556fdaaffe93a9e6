#pragma once

#include "palettes/model/PaletteColor.h"
#include "platform/core/Math.h"

#include <string_view>
#include <vector>

namespace Game::Src::Palettes {

// The large sheet of colours or gradients of one kind of tool. Never edited.
class MasterPalette {
public:
    // A document that does not parse logs an error and leaves the palette empty.
    explicit MasterPalette(std::string_view json);

    static Platform::Core::Color ParseColor(std::string_view text);

    std::vector<PaletteColor> Colors;
};

} // namespace Game::Src::Palettes
