#pragma once

#include "coloring/model/SelectedColoringToolModel.h"
#include "platform/core/Expected.h"
#include "platform/core/Math.h"

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Game::Src::Palettes::UI {

// The designer numbers, icons and texts of the coloring screen's controls, from
// <assets>/ui/coloring_controls.json. Sizes are canvas units.
struct ControlsDesign {
    struct SwatchSizes {
        float Touch = 52, Row = 50;
        float Unselected = 36, Selected = 44, SelectedSmaller = 40, SelectedShadow = 46, SelectedShadowSmaller = 42;
        float Dot = 15, DotSmaller = 13, Outline = 1.5f;
        float LongPressSeconds = 0.5f;
    } Swatch;
    struct SwatchColors {
        Platform::Core::Color CustomOutline { .706f, .675f, .796f, 1 };
        Platform::Core::Color OtherOutline { .867f, .847f, .910f, 1 };
        Platform::Core::Color DotLight { 1, 1, 1, 1 };
        Platform::Core::Color DotDark { .173f, .157f, .239f, 1 };
        Platform::Core::Color Shadow { .173f, .157f, .239f, .2f };
    } Colors;
    struct PageGrid {
        int Columns = 5, Rows = 2;
    };
    PageGrid PhonePage, TabletPage;
    struct PanelSizes {
        float PhoneHeight = 172, TabletHeight = 116, ToolbarHeight = 60, ArrowWidth = 44, Button = 52;
        float HeadersHeight = 30;
    } Panel;
    struct SheetSizes {
        float DragFinishedOffset = -12, CloseDistance = 100;
        int ToolColumnsPhone = 4, ToolColumnsTablet = 6;
        float ToolCell = 84;
        int MasterColumnsPhone = 7, MasterColumnsTablet = 9;
        float MasterCell = 48;
    } Sheets;
    // One entry of the tool selector.
    struct ToolEntry {
        ColoringBook::Model::ToolType Tool = ColoringBook::Model::ToolType::Fill;
        int BrushId = 0; // 0: none
        std::string Term;
        std::string Icon;
    };
    std::vector<ToolEntry> Tools;
    int SprayBrushId = 3;
    // Icons of the tool button by the index its current tool gives (ToolButtonIconIndex).
    std::array<std::string, 8> ToolButtonIcons;
    // Texture id to icon image path, relative to the pattern folder.
    std::map<std::string, std::string> TextureIcons;

    // A missing or broken document is logged and the built-in numbers are used (with no tools).
    static ControlsDesign Load(const std::filesystem::path& document);
    static Platform::Core::Expected<ControlsDesign> Parse(const std::string& text);
};

} // namespace Game::Src::Palettes::UI
