// Palette and master-palette documents, from assets and from the user's custom palettes.
#include "FuzzSupport.h"
#include "palettes/model/Palette.h"
#include "palettes/model/PaletteData.h"

// Parses the input twice, as a palette set and as a master palette, and then parses the colours of
// whichever was accepted. An accepted set is also written out and parsed again. Results are
// dropped: the harness looks for crashes, so rejected input returns 0 too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Game::Src::Palettes;
    Platform::Core::Log::SetStderrEnabled(false);
    const auto text = Tintara::Fuzz::AsText(data, size);
    if (auto set = ParsePaletteSetData(text)) {
        for (const auto& palette : set->Items) {
            (void)ParseColorPairs(palette.Colors, palette.Name);
            (void)Palette::ParseColor(palette.Color);
            (void)Palette::ParseColor(palette.ColorSecondary);
        }
        (void)ParsePaletteSetData(WritePaletteSetData(*set));
    }
    if (auto master = ParseMasterPaletteData(text)) {
        for (const auto& color : master->Colors)
            (void)Palette::ParseColor(color);
    }
    return 0;
}
