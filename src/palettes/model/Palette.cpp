/*
 * Turns a parsed palette record into a Palette ready for use. The constructor picks the reader by
 * document version, and both readers fill the shared header first and then their own entry list.
 * Bad colours are logged and replaced by opaque white instead of failing the load, so one bad text
 * does not cost the rest of the palette.
 */
#include "palettes/model/Palette.h"

#include "platform/core/Log.h"
#include "variables/utils/ValueText.h"

namespace Game::Src::Palettes {

namespace Log = Platform::Core::Log;
using Platform::Core::Color;

namespace {

constexpr Color OpaqueWhite { 1, 1, 1, 1 };

Color ParseHeaderColor(const std::string& text, std::string_view member, const std::string& name)
{
    // JSON reading leaves a missing member empty, so this case gets a message naming the member
    // and palette, which the general parse error could not give.
    if (text.empty()) {
        Log::Error("Missing \"" + std::string(member) + "\" property on palette with name " + name);
        return OpaqueWhite;
    }
    return Palette::ParseColor(text);
}

} // namespace

Palette::Palette(const PaletteData& data, int version, Origin origin, std::string path, std::int32_t index,
    const std::string& assetsFolder)
    : Index(index)
    , IsDynamic(origin == Origin::Dynamic)
    , Path(std::move(path))
{
    switch (version) {
    case -1:
        ParseTexturesVersion(data, assetsFolder);
        break;
    case 2:
        ParseVersion2(data);
        break;
    // The palette still exists after this: its header keeps the default values and both entry
    // lists stay empty.
    default:
        Log::Error("Unsupported json version " + std::to_string(version));
        break;
    }
}

Color Palette::ParseColor(std::string_view text)
{
    if (auto color = Brelk::Variables::Utils::ColorFromHtml(text))
        return *color;
    Log::Error("Unable to parse hex color string \"" + std::string(text) + "\"");
    return OpaqueWhite;
}

void Palette::ParseHeader(const PaletteData& data, PaletteType type)
{
    Id = data.Id;
    NameLocalizationId = data.Name;
    Type = type;
    Color = ParseHeaderColor(data.Color, "Color", data.Name);
    ColorSecondary = ParseHeaderColor(data.ColorSecondary, "ColorSecondary", data.Name);
}

void Palette::ParseVersion2(const PaletteData& data)
{
    ParseHeader(data, PaletteType::Colors);
    Colors = ParseColorPairs(data.Colors, "palette " + data.Name);
}

void Palette::ParseTexturesVersion(const PaletteData& data, const std::string& assetsFolder)
{
    ParseHeader(data, PaletteType::Textures);
    for (std::size_t i = 0; i < data.Textures.size(); ++i) {
        const TexturePaletteData& texture = data.Textures[i];
        // A texture's index is its position in the document.
        Textures.push_back(PaletteTexture { static_cast<std::int32_t>(i), texture.Tiling, texture.Id,
            ParseColor(texture.Color), texture.Scalable, assetsFolder });
    }
}

// Entry k takes texts 2k and 2k+1. A text that does not parse still fills its place with white, so
// later pairs do not shift.
std::vector<PaletteColor> ParseColorPairs(const std::vector<std::string>& colors, std::string_view owner)
{
    if (colors.size() % 2 != 0)
        Log::Warning("Odd number of colours in " + std::string(owner) + ", the last one has no pair and is skipped");
    std::vector<PaletteColor> entries;
    entries.reserve(colors.size() / 2);
    // Testing 2k+1 keeps the partner in range: with 5 texts, k = 0 and 1 pass (1 and 3), while k =
    // 2 stops at 5. An empty list stops at once, with no unsigned subtraction that could wrap.
    for (std::size_t k = 0; 2 * k + 1 < colors.size(); ++k)
        entries.emplace_back(
            Palette::ParseColor(colors[2 * k]), Palette::ParseColor(colors[2 * k + 1]), static_cast<std::int32_t>(k));
    return entries;
}

} // namespace Game::Src::Palettes
