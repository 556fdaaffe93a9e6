#pragma once

#include "palettes/model/PaletteColor.h"
#include "palettes/model/PaletteData.h"
#include "palettes/model/PaletteTexture.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Src::Palettes {

// One page of colours or of brush textures. Palettes read from a custom palette file are
// dynamic: their entries are edited by the user and saved back to `Path`.
class Palette {
public:
    enum class PaletteType { Colors = 0, Textures = 1 };
    enum class Origin { BuiltIn, Dynamic };

    // `assetsFolder` is where the brush textures of a texture palette are packaged.
    Palette(const PaletteData& data, int version, Origin origin, std::string path, std::int32_t index,
        const std::string& assetsFolder = {});

    // Parses a colour text; a text that does not parse logs an error and gives opaque white.
    static Platform::Core::Color ParseColor(std::string_view text);

    PaletteType Type = PaletteType::Colors;
    std::int32_t Id = 0;
    std::int32_t Index = 0;
    bool IsDynamic = false;
    std::string NameLocalizationId;
    Platform::Core::Color Color { 1, 1, 1, 1 };
    Platform::Core::Color ColorSecondary { 1, 1, 1, 1 };
    std::string Path;
    std::vector<PaletteColor> Colors;
    std::vector<PaletteTexture> Textures;

private:
    void ParseHeader(const PaletteData& data, PaletteType type);
    void ParseVersion2(const PaletteData& data);
    void ParseTexturesVersion(const PaletteData& data, const std::string& assetsFolder);
};

// Entries of a flat list of colour-text pairs. An odd last element has no partner and is skipped.
std::vector<PaletteColor> ParseColorPairs(const std::vector<std::string>& colors, std::string_view owner);

} // namespace Game::Src::Palettes
