/*
 * Builds the control layer of the coloring screen out of registry entries, a design document and
 * the caller's services. Create looks up the registry entries first and constructs the view only
 * when all of them are found. The constructor then makes the sheets, the panel and the hints in
 * that order, because each step dereferences what an earlier one made. The pages, the names strip
 * and the colour reset are all handed the same registry entries for the selected and the scrolled
 * palette, so a change of palette is shared through those variables and not through direct calls
 * here.
 */
#include "palettes/ui/controls/ColoringControls.h"

namespace Game::Src::Palettes::UI {

namespace {

using Brelk::Variables::BoolVariable;
using Brelk::Variables::IntVariable;
using Platform::Core::Error;

// Stores a found entry, or adds the lookup's error text to missing and leaves the target as it
// was. Nothing is returned early, so one pass over the registry gathers all failures: two failed
// lookups with the texts "a" and "b" give "a; b".
template <class V> void Take(Platform::Core::Expected<V*> found, V*& into, std::string& missing)
{
    if (found) {
        into = *found;
        return;
    }
    missing += (missing.empty() ? "" : "; ") + found.GetError().Message;
}

constexpr float Margin = 16;

} // namespace

// Plain pointers to variables this view does not own, so those must outlive it. The constructor is
// reached only after every lookup succeeded, which is why the code below dereferences them without
// a null check. A new entry therefore needs its own Take line in Create.
struct ColoringControls::Entries {
    IntVariable* SelectedPaletteIndex = nullptr;
    IntVariable* ScrolledPaletteIndex = nullptr;
    IntVariable* SavedPaletteIndex = nullptr;
    BoolVariable* ListScrollDisabled = nullptr;
    BoolVariable* ForceAdModalDisplayed = nullptr;
    BoolVariable* ColorPickerDisplayed = nullptr;
    BoolVariable* AnimatedPalettesScroll = nullptr;
    BoolVariable* MasterPaletteIsOpen = nullptr;
    BoolVariable* MasterPaletteDisplayed = nullptr;
    BoolVariable* KeepColorOnToolChange = nullptr;
    BoolVariable* ToolsSelectorIsOpen = nullptr;
    BoolVariable* ToolsSelectorDisplayed = nullptr;
    BoolVariable* BrushIgnoreSegments = nullptr;
    ::Variables::Source::Commands::Command<>* InteractedWithPalettes = nullptr;
    BoolVariable* ToolsHintWasDisplayed = nullptr;
    Brelk::Variables::FloatVariable* ToolsHintDelay = nullptr;
    IntVariable* ToolsHintAfterWorks = nullptr;
    BoolVariable* MasterHintWasDisplayed = nullptr;
    Brelk::Variables::FloatVariable* MasterHintDelay = nullptr;
    IntVariable* MasterHintAfterWorks = nullptr;
};

Platform::Core::Expected<std::unique_ptr<ColoringControls>> ColoringControls::Create(Dependencies dependencies)
{
    auto& registry = dependencies.Registry;
    auto e = std::make_unique<Entries>();
    std::string missing;
    Take(registry.GetInt("SelectedPaletteIndex"), e->SelectedPaletteIndex, missing);
    Take(registry.GetInt("ScrolledPaletteIndex"), e->ScrolledPaletteIndex, missing);
    Take(registry.GetInt("SavedPaletteIndex"), e->SavedPaletteIndex, missing);
    Take(registry.GetBool("PalettesListScrollDisabled"), e->ListScrollDisabled, missing);
    Take(registry.GetBool("ForceAdModalDisplayed"), e->ForceAdModalDisplayed, missing);
    Take(registry.GetBool("ColorPickerDisplayed"), e->ColorPickerDisplayed, missing);
    Take(registry.GetBool("AnimatedPalettesScroll"), e->AnimatedPalettesScroll, missing);
    Take(registry.GetBool("MasterPaletteIsOpen"), e->MasterPaletteIsOpen, missing);
    Take(registry.GetBool("MasterPaletteDisplayed"), e->MasterPaletteDisplayed, missing);
    Take(registry.GetBool("KeepColorOnToolChange"), e->KeepColorOnToolChange, missing);
    Take(registry.GetBool("ToolsSelectorIsOpen"), e->ToolsSelectorIsOpen, missing);
    Take(registry.GetBool("ToolsSelectorDisplayed"), e->ToolsSelectorDisplayed, missing);
    Take(registry.GetBool("BrushIgnoreSegments"), e->BrushIgnoreSegments, missing);
    Take(registry.GetCommand("InteractedWithPalettes"), e->InteractedWithPalettes, missing);
    Take(registry.GetBool("ToolsSelectorTutorialWasDisplayed"), e->ToolsHintWasDisplayed, missing);
    Take(registry.GetFloat("ToolsSelectorTimeToDisplayTutorial"), e->ToolsHintDelay, missing);
    Take(registry.GetInt("ToolsSelectorPicturesCompletedToDisplayTutorial"), e->ToolsHintAfterWorks, missing);
    Take(registry.GetBool("MasterPaletteTutorialWasDisplayed"), e->MasterHintWasDisplayed, missing);
    Take(registry.GetFloat("MasterPaletteTimeToDisplayTutorial"), e->MasterHintDelay, missing);
    Take(registry.GetInt("MasterPalettePicturesCompletedToDisplayTutorial"), e->MasterHintAfterWorks, missing);
    // Tested once after the last lookup, so that the error names all the missing entries together.
    if (!missing.empty())
        return Platform::Core::Fail(Error::Kind::NotFound, "the coloring controls' registry entries: " + missing);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<ColoringControls>(new ColoringControls(std::move(dependencies), std::move(e)));
}

ColoringControls::ColoringControls(Dependencies dependencies, std::unique_ptr<Entries> entries)
    : View("ColoringControls")
    , _d(std::move(dependencies))
    , _e(std::move(entries))
    , _design(ControlsDesign::Load(_d.AssetFolder / "ui" / "coloring_controls.json"))
    , _materials(SwatchMaterials::Load(_d.AssetFolder / "shaders" / "ui"))
    , _textureIcons(_design.TextureIcons, _d.AssetFolder / "TextureBrushTextures")
    , _toolSelectedEvent("tool_selected", _d.Analytics, _d.UserImages)
    , _batchModeEvent("batch_coloring_clicked", _d.Analytics, _d.UserImages)
    , _paintOverSegmentsEvent("paint_over_segments_clicked", _d.Analytics, _d.UserImages)
{
    Transform.Stretch();
    // Made before the sheets and the panel: the master sheet, the pages and the master button all
    // dereference it.
    _swatches = std::make_unique<SwatchContext>(
        SwatchContext { _d.Tweens, _design, _materials, _textureIcons, _d.ToolModel, _d.OpenColorPicker });
    _colorReset = std::make_unique<ToolChangeColorReset>(ToolChangeColorReset::Dependencies { .ToolModel = _d.ToolModel,
        .Palettes = _d.Palettes,
        .KeepColorOnToolChange = *_e->KeepColorOnToolChange,
        .SelectedPaletteIndex = *_e->SelectedPaletteIndex,
        .ScrolledPaletteIndex = *_e->ScrolledPaletteIndex,
        .SavedPaletteIndex = *_e->SavedPaletteIndex,
        .AnimatedPalettesScroll = *_e->AnimatedPalettesScroll,
        .Frames = _d.Frames });
    // The order matters: BuildPanel hands both sheets to the buttons that open them, and
    // BuildHints attaches to the buttons BuildPanel makes. Any other order would dereference a
    // null pointer.
    BuildSheets();
    BuildPanel();
    BuildHints();
    // The sheets lie above the panel.
    _toolsSheet->SetAsLastSibling();
    // Moved last, the master sheet ends up above the tools sheet. Both calls follow BuildHints, so
    // the sheets cover the hint bubbles as well.
    _masterSheet->SetAsLastSibling();
}

// Defined here because Entries is complete only in this source; the unique_ptr needs the full type
// to delete it.
ColoringControls::~ColoringControls() = default;

float ColoringControls::PanelHeight() const
{
    return _d.ScreenLayout == Layout::Phone ? _design.Panel.PhoneHeight : _design.Panel.TabletHeight;
}

void ColoringControls::BuildSheets()
{
    // Filled by position, so the values must follow the field order of BottomSheet::Dependencies.
    // DragFinishedOffset lands in RestOffset, the place of the panel's bottom edge when shown.
    BottomSheet::Dependencies sheet { _d.Tweens, _d.Theme, _d.HwButtons, _d.Pointer, _d.Localization,
        _e->ToolsSelectorDisplayed, _design.Sheets.CloseDistance, _design.Sheets.DragFinishedOffset };
    const bool phone = _d.ScreenLayout == Layout::Phone;
    _toolsSheet = &AddChild<ToolsSelectorView>(sheet, _design,
        phone ? ToolsSelectorView::Layout::Phone : ToolsSelectorView::Layout::Tablet, _d.Brushes, _d.Tier,
        _toolSelectedEvent);
    // Everything else is the same for both sheets; each one needs its own displayed flag.
    sheet.IsDisplayed = _e->MasterPaletteDisplayed;
    _masterSheet = &AddChild<MasterPaletteView>(sheet, *_swatches,
        phone ? MasterPaletteView::Layout::Phone : MasterPaletteView::Layout::Tablet, *_e->MasterPaletteIsOpen);
}

// Called once, by the placement method that runs, because each layout makes its own parent row for
// the pages. The returned reference is kept in _palettesList by the caller.
PalettesList& ColoringControls::AddPalettesList(Platform::Ui::View& parent)
{
    const auto grid = _d.ScreenLayout == Layout::Phone ? _design.PhonePage : _design.TabletPage;
    auto& list = parent.AddChild<PalettesList>(PalettesList::Dependencies { .Swatches = *_swatches,
        .Theme = _d.Theme,
        .Palettes = _d.Palettes,
        .Pointer = _d.Pointer,
        .Grid = grid,
        .SelectedDataIndex = *_e->SelectedPaletteIndex,
        .ScrolledDataIndex = *_e->ScrolledPaletteIndex,
        .SavedDataIndex = *_e->SavedPaletteIndex,
        .InteractedWithPalettes = *_e->InteractedWithPalettes,
        .ListScrollDisabled = *_e->ListScrollDisabled,
        .ForceAdModalDisplayed = *_e->ForceAdModalDisplayed,
        .ColorPickerDisplayed = *_e->ColorPickerDisplayed,
        .AnimatedPalettesScroll = *_e->AnimatedPalettesScroll });
    return list;
}

void ColoringControls::BuildPanel()
{
    _panel = &AddChild<Platform::Ui::Image>("ControlsPanel");
    auto& t = _panel->Transform;
    t.AnchorMin = { 0, 0 };
    t.AnchorMax = { 1, 0 };
    t.Pivot = { .5f, 0 };
    // The rounded corners show at the top only: the panel runs past the bottom edge.
    const float radius = _d.Theme.Radius.Dialog;
    // The panel is lowered by the radius and made taller by the same amount, so its visible top
    // stays at PanelHeight. With a height of 172 and a radius of 20 it is 192 units high and runs
    // from -20 to 172.
    t.AnchoredPosition = { 0, -radius };
    t.SizeDelta = { 0, PanelHeight() + radius };
    _panel->Color = _d.Theme.Color.Surface;
    _panel->CornerRadius = radius;
    _panel->RaycastTarget = true;
    auto& content = _panel->AddChild<View>("PanelContent");
    content.Transform.Stretch();
    // Takes the hidden strip off again, so that positions inside the content count from the
    // screen's bottom edge.
    content.Transform.SetOffsetMin({ 0, radius });

    _headers = &AddChild<PalettesHeadersList>(PalettesHeadersList::Dependencies { .Tweens = _d.Tweens,
        .Frames = _d.Frames,
        .Theme = _d.Theme,
        .Localization = _d.Localization,
        .Palettes = _d.Palettes,
        .ToolModel = _d.ToolModel,
        .SelectedDataIndex = *_e->SelectedPaletteIndex,
        .ScrolledDataIndex = *_e->ScrolledPaletteIndex,
        .InteractedWithPalettes = *_e->InteractedWithPalettes });
    auto& h = _headers->Transform;
    h.AnchorMin = { 0, 0 };
    h.AnchorMax = { 1, 0 };
    h.Pivot = { .5f, 0 };
    // The anchors span the full width, so a negative width delta is an inset: -32 leaves 16 units
    // free on each side.
    h.SizeDelta = { -2 * Margin, _design.Panel.HeadersHeight };
    // The strip is a child of this view and not of the panel, so the panel's height has to be
    // added: 172 + 6 puts its lower edge at 178.
    h.AnchoredPosition = { 0, PanelHeight() + 6 };

    _toolButton
        = &content.AddChild<ToolsSelectorStartButton>(ToolsSelectorStartButton::Dependencies { .Theme = _d.Theme,
            .Design = _design,
            .ToolModel = _d.ToolModel,
            .Panel = *_toolsSheet,
            .ToolsSelectorIsOpen = *_e->ToolsSelectorIsOpen });
    _modeButton = &content.AddChild<BatchColoringModeButton>(BatchColoringModeButton::Dependencies { .Theme = _d.Theme,
        .Size = _design.Panel.Button,
        .ToolModel = _d.ToolModel,
        .PaintOverSegments = *_e->BrushIgnoreSegments,
        .ButtonClicked = _batchModeEvent,
        .PaintOverSegmentsButtonClicked = _paintOverSegmentsEvent });
    _masterButton = &content.AddChild<MasterPaletteOpenButton>(*_swatches, _d.Theme, _d.Palettes, *_masterSheet);
    // Comes after the three buttons are made, since both placement methods move them.
    if (_d.ScreenLayout == Layout::Phone)
        PlacePhone(content);
    else
        PlaceTablet(content);
}

namespace {

// Uses one point as anchor and pivot, so the position is the distance between that point of the
// view and the same point of its parent. Anchor { 1, 0 } with { -16, 4 } leaves 16 units at the
// right and 4 below.
void Place(Platform::Ui::View& view, Platform::Core::Vector2 anchor, Platform::Core::Vector2 position)
{
    view.Transform.AnchorMin = view.Transform.AnchorMax = anchor;
    view.Transform.Pivot = anchor;
    view.Transform.AnchoredPosition = position;
}

} // namespace

// Makes a bubble and the schedule that shows and hides it. The bubble belongs to the view tree,
// while the schedule goes back to the caller, who must keep it because the click handlers point to
// it. An anchor x of 0 gives the left side and a positive margin; other values give a negative
// one.
std::unique_ptr<HintSchedule> ColoringControls::AddHint(const std::string& term, Platform::Ui::Button& control,
    Platform::Core::Vector2 anchor, BoolVariable& wasDisplayed, float delaySeconds, int worksBefore)
{
    auto& bubble = AddChild<HintBubble>(_d.Tweens, _d.Theme, _d.Localization, term);
    // Above the names strip, at the control's side of the screen.
    Place(bubble, anchor, { anchor.x == 0 ? Margin : -Margin, PanelHeight() + _design.Panel.HeadersHeight + 12 });
    // The count of saved works is passed as a function, so the schedule can read it afresh; the
    // threshold and the delay are fixed values.
    auto hint = std::make_unique<HintSchedule>(HintSchedule::Dependencies {
        .Frames = _d.Frames,
        .WasDisplayed = wasDisplayed,
        .SavedWorks = [&images = _d.UserImages] { return images.UserImagesCountValue(); },
        .WorksBeforeHint = worksBefore,
        .DelaySeconds = delaySeconds,
        .Show = [&bubble] { bubble.Show(); },
        .Hide = [&bubble] { bubble.Hide(); },
    });
    // Taken before the unique_ptr is returned; moving the owner does not change the address of the
    // schedule. Using the control itself cancels its hint, just as closing the bubble does.
    auto* schedule = hint.get();
    _bag += control.OnClick().Subscribe([schedule](const Platform::Rx::Unit&) { schedule->Cancel(); });
    _bag += bubble.CloseButton().OnClick().Subscribe([schedule](const Platform::Rx::Unit&) { schedule->Cancel(); });
    // Armed only once both cancel handlers are in place.
    hint->Arm();
    return hint;
}

void ColoringControls::BuildHints()
{
    // The delay and the number of works are read once here, so a later change of these registry
    // entries does not reach the hints.
    _toolsHint = AddHint("hint_tools", *_toolButton, { 0, 0 }, *_e->ToolsHintWasDisplayed,
        _e->ToolsHintDelay->CurrentValue(), _e->ToolsHintAfterWorks->CurrentValue());
    _masterHint = AddHint("hint_master_palette", *_masterButton, { 1, 0 }, *_e->MasterHintWasDisplayed,
        _e->MasterHintDelay->CurrentValue(), _e->MasterHintAfterWorks->CurrentValue());
}

void ColoringControls::PlacePhone(Platform::Ui::View& panel)
{
    // Pages on top, the tool row under them.
    const float toolbar = _design.Panel.ToolbarHeight;
    // The pages get what the toolbar and a gap of 4 at the top leave: 172 - 60 - 4 = 108 units in
    // the built-in design.
    auto& pages = panel.AddChild<View>("PagesRow");
    pages.Transform.Stretch();
    pages.Transform.SetOffsetMin({ 0, toolbar });
    pages.Transform.SetOffsetMax({ 0, -4 });
    _palettesList = &AddPalettesList(pages);
    // Centres the buttons in the toolbar: (60 - 52) / 2 gives 4 units below and above. The mode
    // button then starts at 16 + 52 + 12 = 80.
    const float y = (toolbar - _design.Panel.Button) / 2;
    Place(*_toolButton, { 0, 0 }, { Margin, y });
    Place(*_modeButton, { 0, 0 }, { Margin + _design.Panel.Button + 12, y });
    Place(*_masterButton, { 1, 0 }, { -Margin, y });
}

void ColoringControls::PlaceTablet(Platform::Ui::View& panel)
{
    // One band: tool and mode stacked on the left, pages in the middle, the colour on the right.
    const float button = _design.Panel.Button;
    // Room for one button column, 16 + 52 + 8 = 76 units. It is kept free on both sides, so the
    // pages stay in the middle.
    const float side = Margin + button + 8;
    auto& pages = panel.AddChild<View>("PagesRow");
    pages.Transform.Stretch();
    pages.Transform.SetOffsetMin({ side, 4 });
    pages.Transform.SetOffsetMax({ -side, -4 });
    _palettesList = &AddPalettesList(pages);
    // Shares the free height equally above, between and below the two stacked buttons: (116 - 104)
    // / 3 = 4. The panel must be at least two buttons high, or the gap turns negative and they
    // overlap.
    const float gap = (PanelHeight() - 2 * button) / 3;
    Place(*_toolButton, { 0, 1 }, { Margin, -gap });
    Place(*_modeButton, { 0, 0 }, { Margin, gap });
    Place(*_masterButton, { 1, .5f }, { -Margin, 0 });
}

} // namespace Game::Src::Palettes::UI
