#pragma once

#include "coloring/model/SelectedColoringToolModel.h"
#include "palettes/model/PalettesModel.h"
#include "palettes/ui/color_picker/CustomColorEditor.h"
#include "platform/rx/Subscription.h"
#include "platform/ui/Button.h"
#include "shell/ui/theme/Theme.h"

namespace Game::Src::Palettes::UI {

// A round button in the coloring screen's bottom-right corner showing the tool's current colours;
// a tap opens the colour picker on the first custom slot of the tool's palettes (the first empty
// one, else the first), so a colour made on the wheel lands in the custom palette file.
class CustomColorShortcut : public Platform::Ui::Button {
public:
    struct Dependencies {
        const Game::Src::UI::Theme& Theme;
        ColoringBook::Model::SelectedColoringToolModel& ToolModel;
        const PalettesModel& Palettes;
        CustomColorEditor& Editor;
    };

    static constexpr float Side = 56;

    explicit CustomColorShortcut(Dependencies dependencies);

private:
    void ShowColors();
    void OpenPicker();

    Dependencies _d;
    Platform::Ui::Image& _face;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::Palettes::UI
