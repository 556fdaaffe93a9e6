/*
 * Connects a looping pager to the shared palette variables in both directions. A change of tool or
 * palettes is only noted; the next Update loads the set and has the scroller ask this class, as
 * its delegate, for page count, width and contents. A change of SelectedDataIndex jumps the
 * scroller, while scrolls go through HandleScrollerScrolled, which decides whether to publish the
 * palette reached. Two flags mute publishing around program-made moves, so that passing positions
 * are not taken for choices. Pages and palettes are numbered separately, and the PalettePaging
 * helpers convert between them.
 */
#include "palettes/ui/controls/PalettesList.h"

#include "palettes/ui/controls/PalettePaging.h"
#include "platform/rx/Operators.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/Label.h"

namespace Game::Src::Palettes::UI {

namespace {

using ToolType = ColoringBook::Model::ToolType;
using Snap = Game::Src::UI::SnapReusableScrollList::SnapReusableScrollList;

Snap::Settings ListSettings()
{
    Snap::Settings settings;
    settings.SnapForAnyMovement = true;
    return settings;
}

} // namespace

PalettesList::PalettesList(Dependencies dependencies)
    : View("PalettesList")
    , _d(dependencies)
{
    Transform.Stretch();
    const float arrow = _d.Swatches.Design.Panel.ArrowWidth;
    auto& area = AddChild<View>("PagesArea");
    area.Transform.Stretch();
    // The pages leave one arrow width free on each side, the same width AddArrow gives the
    // buttons.
    area.Transform.SetOffsetMin({ arrow, 0 });
    area.Transform.SetOffsetMax({ -arrow, 0 });
    area.ClipChildren = true;
    _scroller = &area.AddChild<Snap>(_d.Pointer, _d.Swatches.Tweens, ListSettings(), "PalettePages");
    _scroller->Transform.Stretch();
    _scroller->Delegate = this;
    _previous = &AddArrow("chevron_left", 0);
    _next = &AddArrow("chevron_right", 1);
    _scroller->SetIgnoreAreas(_previous, _next);
    const auto grid = _d.Grid;
    const SwatchContext& swatches = _d.Swatches;
    // The factory can run long after the constructor, so it holds the borrowed context itself and
    // a copy of the grid.
    _pageTemplate = { "PaletteView", [&swatches, grid] { return std::make_unique<PaletteView>(swatches, grid); } };

    // Written before the list subscribes below, so these two writes do not themselves call
    // ScrollToIndex.
    _d.SelectedDataIndex.SetCurrentValue(0);
    _d.SavedDataIndex.SetCurrentValue(0);
    // Only the latest tool is kept, so several changes before the next Update lead to a single
    // reload.
    _bag += Platform::Rx::CombineLatest(Platform::Rx::DistinctUntilChanged(_d.Swatches.ToolModel.Tool.AsObservable()),
        Platform::Rx::Merge(Platform::Rx::Return(Platform::Rx::Unit {}), _d.Palettes.OnPalettesChanged()),
        [](const ToolType& tool, const Platform::Rx::Unit&) {
            return tool;
        }).Subscribe([this](const ToolType& tool) { _pendingReload = tool; });
    _bag += _d.SelectedDataIndex.Subscribe([this](const int& index) { ScrollToIndex(index, false); });
    _bag += _scroller->OnScrolled().Subscribe([this](const float&) { HandleScrollerScrolled(); });
    // One raised flag is enough to stop both the arrows and the user's scrolling; all three must
    // be down before input returns.
    auto blocked = Platform::Rx::CombineLatest(_d.ListScrollDisabled.AsObservable(),
        _d.ForceAdModalDisplayed.AsObservable(), _d.ColorPickerDisplayed.AsObservable(),
        [](const bool& a, const bool& b, const bool& c) { return a || b || c; });
    _bag += blocked.Subscribe([this](const bool& off) { SetInteraction(!off); });
    _bag += _previous->OnClickStream().Subscribe([this](const Platform::Rx::Unit&) { ShowPrevious(); });
    _bag += _next->OnClickStream().Subscribe([this](const Platform::Rx::Unit&) { ShowNext(); });
}

PalettesList::~PalettesList()
{
    // Callbacks that capture this are dropped first, then the scroller loses its delegate, so
    // neither can call into a list that is being torn down.
    _snapWait.Dispose();
    _bag.Clear();
    _scroller->Delegate = nullptr;
}

// The side, 0 for left and 1 for right, serves as both anchor and pivot, so the button lies flush
// inside that edge. Its background has alpha 0 but stays a raycast target, which makes the whole
// strip tappable and not just the glyph.
Game::Src::UI::Common::DragIgnoreButton& PalettesList::AddArrow(const char* icon, float side)
{
    auto& button = AddChild<Game::Src::UI::Common::DragIgnoreButton>(std::string(icon) + "Arrow");
    button.Transform.AnchorMin = { side, 0 };
    button.Transform.AnchorMax = { side, 1 };
    button.Transform.Pivot = { side, .5f };
    button.Transform.SizeDelta = { _d.Swatches.Design.Panel.ArrowWidth, 0 };
    button.Color = { 1, 1, 1, 0 };
    button.RaycastTarget = true;
    auto& glyph = button.AddChild<Platform::Ui::Label>("Icon");
    glyph.Transform.Stretch();
    glyph.Text = Platform::Text::IconGlyph(icon);
    glyph.Style.Font = "icons";
    glyph.Style.Size = _d.Theme.Type.Icon + 8;
    glyph.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    glyph.Style.VAlign = Platform::Text::VerticalAlign::Middle;
    glyph.Style.Wrap = Platform::Text::Overflow::Overflow;
    glyph.Color = _d.Theme.Color.MutedText;
    return button;
}

void PalettesList::SetInteraction(bool enabled)
{
    _previous->Interactable = enabled;
    _next->Interactable = enabled;
    _scroller->UserInteractionEnabled = enabled;
}

int PalettesList::PaletteCount() const
{
    return _loadedPaletteSet ? static_cast<int>(_loadedPaletteSet->Palettes().size()) : 0;
}

// The scroller counts pages, and a doubled set has more pages than palettes, so its index must be
// converted before it is used on the set or published.
int PalettesList::CurrentPalette() const
{
    return PalettePaging::PaletteOfPage(_scroller->CurrentIndex(), PaletteCount());
}

int PalettesList::GetNumberOfCells(Snap&)
{
    return PalettePaging::PageCount(PaletteCount());
}

float PalettesList::GetCellViewSize(Snap&, int)
{
    return PaletteView::PageSize(_d.Swatches.Design, _d.Grid).x;
}

Game::Src::UI::SnapReusableScrollList::SnapReusableScrollListCellView& PalettesList::GetCellView(
    Snap& list, int dataIndex)
{
    // A reused page may still show another palette, so it is loaded again on each request.
    auto& page = list.GetReusableCellView(_pageTemplate);
    const int n = PaletteCount();
    page.Load(n > 0
            ? _loadedPaletteSet->Palettes()[static_cast<std::size_t>(PalettePaging::PaletteOfPage(dataIndex, n))]
            : nullptr);
    return page;
}

void PalettesList::Update(double)
{
    // Reloads wait for the frame's layout, so the list measures its real width.
    if (!_pendingReload)
        return;
    const ToolType tool = *_pendingReload;
    // Cleared before the reload, so that a request raised while reloading is kept for the next
    // Update.
    _pendingReload.reset();
    ReloadData(tool);
}

void PalettesList::ReloadData(ToolType tool)
{
    // The flag must be up before the scroller reloads, because the reload can itself report a
    // scroll. The set also comes first, since the scroller's delegate calls read it.
    AutoScrollDisabledToolChanged = true;
    _loadedPaletteSet = _d.Palettes.GetPalettesForTool(tool);
    _scroller->ReloadData();
}

// With autoScroll false, nothing is published while the pages travel. On a tab tap that moves from
// palette 0 to 3, the strip is not told of 1 and 2; the snap's completion lifts the mute and
// reports the resting place once.
void PalettesList::ScrollToIndex(int index, bool autoScroll)
{
    if (!autoScroll)
        _autoScrollDisabled = true;
    // A jump that is not animated completes at once: wait for it before jumping.
    _snapWait = Platform::Rx::Take(_scroller->OnSnapCompleted(), 1).Subscribe([this](const int&) {
        _autoScrollDisabled = false;
        HandleScrollerScrolled();
    });
    const int pages = PalettePaging::PageCount(PaletteCount());
    // With no pages there is no jump and so no snap to wait for; the wait and the mute are undone
    // here or publishing would stay off.
    if (pages == 0) {
        _snapWait.Dispose();
        _autoScrollDisabled = false;
        return;
    }
    _scroller->JumpToDataIndex(
        PalettePaging::PaletteOfPage(index, pages), 0.5f, 0.5f, false, _d.AnimatedPalettesScroll.CurrentValue());
}

void PalettesList::HandleScrollerScrolled()
{
    // Sent ahead of the checks below, so the headers strip learns of muted scrolls too.
    _d.InteractedWithPalettes.Execute();
    if (_autoScrollDisabled)
        return;
    // Works once: the first unmuted scroll after a reload is swallowed and the next one publishes.
    if (AutoScrollDisabledToolChanged) {
        AutoScrollDisabledToolChanged = false;
        return;
    }
    if (PaletteCount() == 0)
        return;
    const int palette = CurrentPalette();
    _d.ScrolledDataIndex.SetCurrentValue(palette);
    _d.SavedDataIndex.SetCurrentValue(palette);
}

// Unlike ScrollToIndex, this does not raise the mute, so an arrow press can publish palettes as
// the pages move.
void PalettesList::JumpToPage(int page)
{
    if (PalettePaging::PageCount(PaletteCount()) == 0)
        return;
    _scroller->JumpToDataIndex(page, 0.5f, 0.5f, true, true);
}

void PalettesList::ShowPrevious()
{
    JumpToPage(PalettePaging::PreviousPage(_scroller->CurrentIndex(), PalettePaging::PageCount(PaletteCount())));
}

void PalettesList::ShowNext()
{
    JumpToPage(PalettePaging::NextPage(_scroller->CurrentIndex(), PalettePaging::PageCount(PaletteCount())));
}

// Takes a page number, not a palette index. The result is null when the scroller has no such page
// at hand, so callers must check it.
PaletteView* PalettesList::ShownPage(int page) const
{
    return dynamic_cast<PaletteView*>(_scroller->ShownCellView(page));
}

} // namespace Game::Src::Palettes::UI
