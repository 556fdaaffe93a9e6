#pragma once

#include "platform/core/Expected.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Src::Palettes {

// The records of the palette documents, as read from and written to JSON.
struct TexturePaletteData {
    std::string Id;
    std::int32_t Tiling = 0;
    std::string Color;
    bool Scalable = false;
};

struct PaletteData {
    std::int32_t Id = 0;
    std::string Name;
    std::string Color;
    std::string ColorSecondary;
    // Flat list of pairs: element 2k is the main colour of entry k, element 2k+1 its secondary colour.
    std::vector<std::string> Colors;
    std::vector<TexturePaletteData> Textures;
};

struct PaletteSetData {
    // 2: colour palettes; -1: texture palettes.
    std::int32_t Version = 0;
    std::vector<PaletteData> Items;
};

struct MasterPaletteData {
    std::vector<std::string> Colors;
};

// Missing members take their defaults; unknown members are ignored. Text that is not JSON, or
// members of the wrong type, fail with a Parse error.
Platform::Core::Expected<PaletteSetData> ParsePaletteSetData(std::string_view json);
Platform::Core::Expected<MasterPaletteData> ParseMasterPaletteData(std::string_view json);

// Compact JSON, members in record order.
std::string WritePaletteSetData(const PaletteSetData& data);

} // namespace Game::Src::Palettes
