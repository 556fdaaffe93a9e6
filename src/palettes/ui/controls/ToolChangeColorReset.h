#pragma once

#include "palettes/model/PalettesModel.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subscription.h"
#include "variables/TypedVariables.h"

#include <optional>

namespace Game::Src::Palettes::UI {

// Gives each newly chosen tool a colour (or pattern) of its own palettes: the first entry, or, when
// colours are kept, the entry last chosen for that kind of tool, with the pages back where they were.
// Switching to the outline tool keeps the colours; switching back from it counts as a change.
class ToolChangeColorReset {
public:
    struct Dependencies {
        ColoringBook::Model::SelectedColoringToolModel& ToolModel;
        const PalettesModel& Palettes;
        Brelk::Variables::BoolVariable& KeepColorOnToolChange;
        Brelk::Variables::IntVariable& SelectedPaletteIndex;
        Brelk::Variables::IntVariable& ScrolledPaletteIndex;
        Brelk::Variables::IntVariable& SavedPaletteIndex;
        Brelk::Variables::BoolVariable& AnimatedPalettesScroll;
        Platform::Rx::IFrameScheduler& Frames;
    };

    explicit ToolChangeColorReset(Dependencies dependencies);

private:
    using ToolType = ColoringBook::Model::ToolType;
    void OnToolChanged(ToolType tool);
    void ResetToFirst(ToolType tool);
    void RestoreLast(ToolType tool);

    Dependencies _d;
    std::optional<ToolType> _previous;
    Platform::Rx::Subscription _toolChanges;
    Platform::Rx::Subscription _restoreScroll;
};

} // namespace Game::Src::Palettes::UI
