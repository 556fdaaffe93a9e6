#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <string>

namespace Game::Src::Palettes {

// One entry of a texture palette: a pattern for the texture brush, with its colour and tiling.
class PaletteTexture {
public:
    std::int32_t Index = 0;
    std::int32_t Tiling = 0;
    std::string TextureId;
    Platform::Core::Color Color { 1, 1, 1, 1 };
    bool Scalable = false;
    // The packaged asset folder the pattern image is read from.
    std::string AssetsFolder;

    std::string FullTextureFilename() const { return TextureId + ".png"; }
    std::string FullTextureLocalPath() const { return AssetsFolder + "/TextureBrushTextures/" + FullTextureFilename(); }
};

} // namespace Game::Src::Palettes
