#pragma once

#include "palettes/model/Palette.h"
#include "palettes/ui/controls/PaletteButton.h"
#include "shell/ui/snap_list/SnapReusableScrollListCellView.h"

#include <memory>
#include <vector>

namespace Game::Src::Palettes::UI {

// One page of the palette list: a fixed grid of swatches showing one palette.
class PaletteView : public Game::Src::UI::SnapReusableScrollList::SnapReusableScrollListCellView {
public:
    PaletteView(const SwatchContext& context, ControlsDesign::PageGrid grid);

    // Entries beyond the buttons are logged and left out; buttons beyond the entries are logged
    // and repeat the last entry; an empty palette leaves every button empty.
    void Load(const std::shared_ptr<Palette>& palette);

    const std::vector<PaletteButton*>& Buttons() const { return _buttons; }
    const std::shared_ptr<Palette>& Shown() const { return _palette; }
    // Width and height of a page for a grid.
    static Platform::Core::Vector2 PageSize(const ControlsDesign& design, ControlsDesign::PageGrid grid);

private:
    void LoadColors(const std::shared_ptr<Palette>& palette);
    void LoadTextures(const std::shared_ptr<Palette>& palette);

    std::vector<PaletteButton*> _buttons;
    std::shared_ptr<Palette> _palette;
};

} // namespace Game::Src::Palettes::UI
