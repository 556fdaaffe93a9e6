#pragma once

#include "palettes/ui/controls/IconButton.h"
#include "palettes/ui/controls/ToolsSelectorView.h"
#include "platform/rx/Subscription.h"

namespace Game::Src::Palettes::UI {

// The tool button: its icon shows the current tool (and brush); a tap opens the tool selector,
// and a choice there becomes the tool model's tool and brush.
class ToolsSelectorStartButton : public IconButton {
public:
    struct Dependencies {
        const Game::Src::UI::Theme& Theme;
        const ControlsDesign& Design;
        ColoringBook::Model::SelectedColoringToolModel& ToolModel;
        ToolsSelectorView& Panel;
        Brelk::Variables::BoolVariable& ToolsSelectorIsOpen;
    };

    explicit ToolsSelectorStartButton(Dependencies dependencies);

    // The index into the eight tool-button icons for a tool and its brush.
    static int IconIndex(ColoringBook::Model::ToolType tool, int brushId);
    void SetupIcon();

private:
    void OnSelected(ColoringBook::Model::ToolType tool, const ColoringBook::Model::ColoringBrushPtr& brush);
    void OnCancel();

    Dependencies _d;
    Platform::Rx::DisposableBag _bag;
};

} // namespace Game::Src::Palettes::UI
