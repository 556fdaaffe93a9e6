#pragma once

#include "coloring/model/SelectedColoringToolModel.h"
#include "palettes/model/Palette.h"
#include "palettes/model/PaletteColor.h"

namespace Game::Src::UI {
class MenuManager;
}

namespace Game::Src::Palettes::UI {

// What a custom swatch does to edit its entry: opens the colour picker with the entry's colours
// (gradient handles when the tool is neither Fill nor Brush). Apply stores the colours into the
// entry (its palette file saves itself) and makes them the tool's; delete empties the slot and
// makes the tool's colour white. Either way the entry becomes the tool's last selected colour.
class CustomColorEditor {
public:
    CustomColorEditor(Game::Src::UI::MenuManager& menu, ColoringBook::Model::SelectedColoringToolModel& toolModel);

    // False (logged) when the picker cannot be opened.
    bool Open(const Palette& palette, const PaletteColor& entry);

private:
    Game::Src::UI::MenuManager& _menu;
    ColoringBook::Model::SelectedColoringToolModel& _toolModel;
};

} // namespace Game::Src::Palettes::UI
