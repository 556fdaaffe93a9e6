#pragma once

#include <cstdint>

namespace Game::Src::Model {

// The texture files of a picture (Segments, Outlines, OutlinesSmall: from the catalogue) and of
// the user's work on it (the rest). The numbers are part of saved data.
enum class TextureType : std::int32_t {
    Segments = 0,
    Outlines = 1,
    Colors = 2,
    OutlinesSmall = 3,
    Preview = 4,
    PaintMap = 5,
    ColorsSecondary = 6,
    Effects = 7,
};

} // namespace Game::Src::Model
