#pragma once

#include "palettes/model/PalettesModel.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subscription.h"
#include "platform/text/Localization.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "shell/ui/theme/Theme.h"
#include "variables/TypedVariables.h"
#include "variables/commands/Command.h"

#include <vector>

namespace Game::Src::Palettes::UI {

// The strip of palette names above the pages: it fades in while the palettes are used and out 3 s
// after the last use, keeps the tab of the palette the pages rest on in its middle, and a tap on a
// tab scrolls the pages there. Hidden for the pattern brush and for sets of fewer than two palettes.
class PalettesHeadersList : public Platform::Ui::View {
public:
    struct Dependencies {
        Platform::Tween::TweenManager& Tweens;
        Platform::Rx::IFrameScheduler& Frames;
        const Game::Src::UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
        const PalettesModel& Palettes;
        ColoringBook::Model::SelectedColoringToolModel& ToolModel;
        Brelk::Variables::IntVariable& SelectedDataIndex;
        Brelk::Variables::IntVariable& ScrolledDataIndex;
        ::Variables::Source::Commands::Command<>& InteractedWithPalettes;
    };

    static constexpr double FadeSeconds = 0.3;
    static constexpr double HideAfterSeconds = 3;
    static constexpr float SpacerWidth = 128;

    explicit PalettesHeadersList(Dependencies dependencies);
    ~PalettesHeadersList() override;

    // Width of a tab for a name of this many UTF-16 units.
    static float TabWidth(std::size_t nameLength) { return 7.f * static_cast<float>(nameLength) + 30.f; }

    void Show();
    void Hide(bool animated);
    bool IsShown() const { return _shown; }
    void ReloadData(ColoringBook::Model::ToolType tool);
    void OnCellSelected(int dataIndex);
    void CenterOnDataIndex(int dataIndex);
    const std::vector<Platform::Ui::Button*>& Tabs() const { return _tabs; }

    void Update(double deltaSeconds) override;

private:
    float TabCentre(int index) const;

    Dependencies _d;
    Platform::Ui::View* _content = nullptr;
    std::vector<Platform::Ui::Button*> _tabs;
    std::shared_ptr<PaletteSet> _loadedPaletteSet;
    bool _shown = true;
    bool _showEnabled = true;
    bool _animationsSubscribed = false;
    double _startTime = 0;
    double _lastInteraction = -1;
    int _prevScrollInd = 0;
    bool _scrollAnimated = false;
    Platform::Tween::Tween _fade, _scroll, _reenable;
    Platform::Rx::DisposableBag _bag;
    Platform::Rx::DisposableBag _tabClicks;
};

} // namespace Game::Src::Palettes::UI
