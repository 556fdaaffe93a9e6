#pragma once

#include "palettes/model/PalettesModel.h"
#include "palettes/ui/controls/MasterPaletteView.h"
#include "platform/rx/Subscription.h"
#include "platform/ui/Button.h"

namespace Game::Src::Palettes::UI {

// Shows the current colour or gradient (the current-colour indicator) and opens the master palette
// of the current tool; a swatch chosen there becomes the tool's colours and closes the sheet.
class MasterPaletteOpenButton : public Platform::Ui::Button {
public:
    MasterPaletteOpenButton(const SwatchContext& swatches, const Game::Src::UI::Theme& theme,
        const PalettesModel& palettes, MasterPaletteView& sheet);

    void Show();
    SwatchFace& Indicator() { return *_indicator; }

private:
    void ShowCurrentColors();

    const SwatchContext& _swatches;
    const PalettesModel& _palettes;
    MasterPaletteView& _sheet;
    SwatchFace* _indicator = nullptr;
    Platform::Rx::DisposableBag _bag;
};

} // namespace Game::Src::Palettes::UI
