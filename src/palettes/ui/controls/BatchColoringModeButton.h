#pragma once

#include "coloring/model/SelectedColoringToolModel.h"
#include "content/analytics/IAnalyticsTrackable.h"
#include "palettes/ui/controls/IconButton.h"
#include "platform/rx/Subscription.h"
#include "services/analytics/AnalyticsEvent.h"
#include "variables/TypedVariables.h"

namespace Game::Src::Palettes::UI {

// The mode button: for fill tools it toggles batch colouring (a drag fills every region it crosses),
// for brushes painting over region borders; hidden for the outline tool.
class BatchColoringModeButton : public IconButton, public Analytics::IAnalyticsTrackable {
public:
    enum class State { Disabled = 0, Batch = 1, Brush = 2 };

    struct Dependencies {
        const Game::Src::UI::Theme& Theme;
        float Size;
        ColoringBook::Model::SelectedColoringToolModel& ToolModel;
        Brelk::Variables::BoolVariable& PaintOverSegments;
        Analytics::AnalyticsEvent& ButtonClicked;
        Analytics::AnalyticsEvent& PaintOverSegmentsButtonClicked;
    };

    // Icons of the four looks.
    static constexpr const char* NormalIcon = "touch_app";
    static constexpr const char* BatchIcon = "gesture";
    static constexpr const char* SegmentsIcon = "crop_free";
    static constexpr const char* OverSegmentsIcon = "open_with";

    explicit BatchColoringModeButton(Dependencies dependencies);

    std::string AnalyticsId() const override { return "game"; }
    State CurrentState() const { return _state; }
    static State StateFor(ColoringBook::Model::ToolType tool);

private:
    void Refresh();
    void OnTapped();

    Dependencies _d;
    State _state = State::Batch;
    Platform::Rx::DisposableBag _bag;
};

} // namespace Game::Src::Palettes::UI
