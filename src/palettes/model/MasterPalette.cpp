/*
 * Builds a read-only list of colour entries from a JSON document, using the same pair and colour
 * parsing as Palette.
 */
#include "palettes/model/MasterPalette.h"

#include "palettes/model/Palette.h"
#include "palettes/model/PaletteData.h"
#include "platform/core/Log.h"

namespace Game::Src::Palettes {

MasterPalette::MasterPalette(std::string_view json)
{
    auto data = ParseMasterPaletteData(json);
    if (!data) {
        Platform::Core::Log::Error("Unable to read master palette: " + data.GetError().Message);
        return;
    }
    // The second argument only names the source in the warning about an odd count.
    Colors = ParseColorPairs(data->Colors, "master palette");
}

Platform::Core::Color MasterPalette::ParseColor(std::string_view text)
{
    return Palette::ParseColor(text);
}

} // namespace Game::Src::Palettes
