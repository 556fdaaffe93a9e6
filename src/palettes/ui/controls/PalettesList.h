#pragma once

#include "palettes/model/PalettesModel.h"
#include "palettes/ui/controls/PaletteView.h"
#include "platform/rx/Subscription.h"
#include "shell/ui/snap_list/SnapReusableScrollList.h"
#include "shell/ui/theme/Theme.h"
#include "shell/ui/views/DragIgnoreButton.h"
#include "variables/TypedVariables.h"
#include "variables/commands/Command.h"

namespace Game::Src::Palettes::UI {

// The palettes of the current tool as a looping, snapping row of pages with an arrow on each side.
// It follows the selected palette index, publishes the palette it rests on (as a palette index,
// whichever copy of a doubled set is shown) and tells every scroll to the headers strip.
class PalettesList : public Platform::Ui::View,
                     public Game::Src::UI::SnapReusableScrollList::ISnapReusableScrollListDelegate {
public:
    struct Dependencies {
        const SwatchContext& Swatches;
        const Game::Src::UI::Theme& Theme;
        const PalettesModel& Palettes;
        Game::Src::UI::SnapReusableScrollList::IPointerState& Pointer;
        ControlsDesign::PageGrid Grid;
        Brelk::Variables::IntVariable& SelectedDataIndex;
        Brelk::Variables::IntVariable& ScrolledDataIndex;
        Brelk::Variables::IntVariable& SavedDataIndex;
        ::Variables::Source::Commands::Command<>& InteractedWithPalettes;
        Brelk::Variables::BoolVariable& ListScrollDisabled;
        Brelk::Variables::BoolVariable& ForceAdModalDisplayed;
        Brelk::Variables::BoolVariable& ColorPickerDisplayed;
        Brelk::Variables::BoolVariable& AnimatedPalettesScroll;
    };

    explicit PalettesList(Dependencies dependencies);
    ~PalettesList() override;

    int GetNumberOfCells(Game::Src::UI::SnapReusableScrollList::SnapReusableScrollList& list) override;
    float GetCellViewSize(Game::Src::UI::SnapReusableScrollList::SnapReusableScrollList& list, int dataIndex) override;
    Game::Src::UI::SnapReusableScrollList::SnapReusableScrollListCellView& GetCellView(
        Game::Src::UI::SnapReusableScrollList::SnapReusableScrollList& list, int dataIndex) override;

    void ReloadData(ColoringBook::Model::ToolType tool);
    void ScrollToIndex(int index, bool autoScroll);
    void HandleScrollerScrolled();
    void ShowPrevious();
    void ShowNext();

    Game::Src::UI::SnapReusableScrollList::SnapReusableScrollList& Scroller() { return *_scroller; }
    Game::Src::UI::Common::DragIgnoreButton& PreviousButton() { return *_previous; }
    Game::Src::UI::Common::DragIgnoreButton& NextButton() { return *_next; }
    int PaletteCount() const;
    // The palette of the page the list is on now.
    int CurrentPalette() const;
    // The page shown for a palette, if any.
    PaletteView* ShownPage(int page) const;

    void Update(double deltaSeconds) override;

    bool AutoScrollDisabledToolChanged = false;

private:
    Game::Src::UI::Common::DragIgnoreButton& AddArrow(const char* icon, float side);
    void SetInteraction(bool enabled);
    void JumpToPage(int page);

    Dependencies _d;
    Game::Src::UI::SnapReusableScrollList::SnapReusableScrollList* _scroller = nullptr;
    Game::Src::UI::Common::DragIgnoreButton* _previous = nullptr;
    Game::Src::UI::Common::DragIgnoreButton* _next = nullptr;
    Game::Src::UI::SnapReusableScrollList::SnapReusableScrollList::CellTemplate<PaletteView> _pageTemplate;
    std::shared_ptr<PaletteSet> _loadedPaletteSet;
    std::optional<ColoringBook::Model::ToolType> _pendingReload;
    bool _autoScrollDisabled = false;
    Platform::Rx::Subscription _snapWait;
    Platform::Rx::DisposableBag _bag;
};

} // namespace Game::Src::Palettes::UI
