#pragma once

#include "photo_import/PhotoToPage.h"
#include "platform/core/Expected.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Game::Src::UI::Windows::Menu::PhotoImport {

// The designer numbers, icons and texts of the photo import window, from
// <assets>/ui/photo_import.json. Sizes are canvas units.
struct PhotoImportDesign {
    int PreviewMaxSide = 1024; // pixels: the live preview is at most this large
    float MaxContentWidth = 520;
    float ModeButtonHeight = 64, SliderHeight = 48, SliderCaptionHeight = 22, HintHeight = 40;
    float TrackThickness = 6, KnobDiameter = 28;
    // The texts and icon of one mode and its button.
    struct ModeEntry {
        PhotoMode Mode = PhotoMode::Lines;
        std::string Term, Icon, AmountTerm, HintTerm;
    };
    std::vector<ModeEntry> Modes;

    // A missing or broken document is logged and the built-in design (all three modes) is used.
    static PhotoImportDesign Load(const std::filesystem::path& document);
    static Platform::Core::Expected<PhotoImportDesign> Parse(const std::string& text);
    // The entry of a mode; the built-in one when the document has none.
    const ModeEntry& Entry(PhotoMode mode) const;
};

} // namespace Game::Src::UI::Windows::Menu::PhotoImport
