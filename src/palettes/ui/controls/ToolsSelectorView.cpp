/*
 * Lays out a grid of tool buttons in a bottom sheet and reports the choice. The entries are
 * filtered once, in the constructor, and Build makes a button and a ring for each, so _entries,
 * _buttons and _rings share one index. ShowCurrent recolours the rings and their icons, and
 * OnShowing plays the rise on phones. A click leads to Select, which publishes the event and calls
 * the callback from Init; hiding the sheet is left to that callback.
 */
#include "palettes/ui/controls/ToolsSelectorView.h"

#include "platform/text/FontLibrary.h"

namespace Game::Src::Palettes::UI {

namespace {

using Model = ColoringBook::Model::SelectedColoringToolModel;
using ToolType = ColoringBook::Model::ToolType;
using Tier = Game::Src::Services::DeviceTierDetector::Tier;
// Seconds between the start of one button and the next: the fourth button (k = 3) starts at 0.09.
constexpr double RiseStagger = 0.03;
constexpr float RiseDistance = 64;
constexpr float IconDisc = 52;

} // namespace

// Entries keep the order of design.Tools, which becomes the order in the grid. A BrushId of 0
// means the entry names no brush, so its null Brush is no reason to drop it.
std::vector<ToolsSelectorView::Entry> ToolsSelectorView::OfferedEntries(
    const ControlsDesign& design, const ColoringBook::Model::BrushLibrary& brushes, Tier tier)
{
    std::vector<Entry> entries;
    for (const auto& tool : design.Tools) {
        Entry entry { tool, tool.BrushId ? brushes.Find(tool.BrushId) : nullptr };
        if (tool.BrushId && !entry.Brush) {
            // A brush the library lacks would paint nothing: the entry is left out.
            continue;
        }
        // The nonzero test on BrushId matters: without it a SprayBrushId of 0 would match, and
        // drop, the entries that name no brush.
        if (tier == Tier::VeryLow
            && (tool.Tool == ToolType::TextureBrush || (tool.BrushId && tool.BrushId == design.SprayBrushId)))
            continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

ToolsSelectorView::ToolsSelectorView(BottomSheet::Dependencies sheet, const ControlsDesign& design, Layout layout,
    const ColoringBook::Model::BrushLibrary& brushes, Game::Src::Services::DeviceTierDetector& tier,
    Analytics::AnalyticsEvent& toolSelectedEvent)
    : BottomSheet(sheet, "ToolsSelectorView", "tools_title")
    , _design(design)
    , _layout(layout)
    , _toolSelectedEvent(toolSelectedEvent)
    , _entries(OfferedEntries(design, brushes, tier.GetDeviceTier()))
{
    // Reads _entries, _design and _layout, so it has to run after the members are initialised.
    Build();
}

ToolsSelectorView::~ToolsSelectorView()
{
    // The tweens and their kill handlers hold raw button pointers, so they are stopped here, while
    // the base sheet still has its buttons.
    for (auto& rise : _rises)
        rise.Kill();
}

void ToolsSelectorView::Build()
{
    const auto& theme = Deps().Theme;
    // At least one column, whatever the design says, because the code below divides by this
    // number.
    const int columns
        = std::max(1, _layout == Layout::Phone ? _design.Sheets.ToolColumnsPhone : _design.Sheets.ToolColumnsTablet);
    const float cell = _design.Sheets.ToolCell;
    // Rounds up: 10 entries in 4 columns give (10 + 3) / 4 = 3 rows, and an empty list gives 0.
    const int rows = (static_cast<int>(_entries.size()) + columns - 1) / columns;
    SetBodyHeight(static_cast<float>(rows) * cell, false);
    auto& grid = Body().AddChild<View>("ToolGrid");
    grid.Transform.AnchorMin = grid.Transform.AnchorMax = { .5f, 1 };
    grid.Transform.Pivot = { .5f, 1 };
    grid.Transform.SizeDelta = { cell * static_cast<float>(columns), cell * static_cast<float>(rows) };
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const auto& entry = _entries[i];
        // Fills row by row: with 4 columns, entry 6 lands in column 2, row 1, at x = 2 * cell and
        // y = -cell, as y grows upwards from the top-left anchor.
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        auto& button = grid.AddChild<Platform::Ui::Button>("Tool_" + entry.Design.Term);
        button.Transform.AnchorMin = button.Transform.AnchorMax = { 0, 1 };
        button.Transform.Pivot = { 0, 1 };
        button.Transform.SizeDelta = { cell, cell };
        button.Transform.AnchoredPosition = { cell * static_cast<float>(column), -cell * static_cast<float>(row) };
        // Alpha 0 keeps the button's own area invisible; the disc, icon and title are what shows.
        button.Color = { 1, 1, 1, 0 };
        auto& ring = button.AddChild<Platform::Ui::Image>("Disc");
        ring.Transform.AnchorMin = ring.Transform.AnchorMax = { .5f, 1 };
        ring.Transform.Pivot = { .5f, 1 };
        ring.Transform.AnchoredPosition = { 0, -6 };
        ring.Transform.SizeDelta = { IconDisc, IconDisc };
        ring.CornerRadius = IconDisc / 2;
        ring.Color = theme.Color.Background;
        // The icon has to stay the first child of the ring, because ShowCurrent reaches it through
        // Children().front().
        auto& icon = ring.AddChild<Platform::Ui::Label>("Icon");
        icon.Transform.Stretch();
        icon.Text = Platform::Text::IconGlyph(entry.Design.Icon);
        icon.Style.Font = "icons";
        icon.Style.Size = theme.Type.Icon + 4;
        icon.Style.HAlign = Platform::Text::HorizontalAlign::Center;
        icon.Style.Wrap = Platform::Text::Overflow::Overflow;
        icon.Color = theme.Color.Primary;
        auto& title = button.AddChild<Platform::Ui::Label>("Title");
        title.Transform.AnchorMin = { 0, 0 };
        title.Transform.AnchorMax = { 1, 0 };
        title.Transform.Pivot = { .5f, 0 };
        title.Transform.SizeDelta = { 0, 20 };
        title.Transform.AnchoredPosition = { 0, 4 };
        title.LocalizedTerm = entry.Design.Term;
        title.Localization = &Deps().Localization;
        title.Style.Size = theme.Type.Caption;
        title.Style.HAlign = Platform::Text::HorizontalAlign::Center;
        title.Style.Wrap = Platform::Text::Overflow::Overflow;
        title.Color = theme.Color.Text;
        const std::size_t index = i;
        _clicks += button.OnClick().Subscribe([this, index](const Platform::Rx::Unit&) { Select(_entries[index]); });
        _buttons.push_back(&button);
        _rings.push_back(&ring);
    }
}

void ToolsSelectorView::Init(OnSelected onSelected, std::function<void()> onCancel)
{
    _onSelected = std::move(onSelected);
    OnCancel = std::move(onCancel);
}

// For the brush tool the id decides as well: Brush with id 3 marks only an entry with BrushId 3,
// while other tools match on the tool alone. The loop repaints the unmatched rings too, which
// clears the previous mark.
void ToolsSelectorView::ShowCurrent(ToolType tool, int brushId)
{
    const auto& theme = Deps().Theme;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const auto& entry = _entries[i].Design;
        const bool current = entry.Tool == tool && (tool != ToolType::Brush || entry.BrushId == brushId);
        _rings[i]->Color = current ? theme.Color.Primary : theme.Color.Background;
        if (auto* icon = dynamic_cast<Platform::Ui::Label*>(_rings[i]->Children().front().get()))
            icon->Color = current ? theme.Color.OnPrimary : theme.Color.Primary;
    }
}

void ToolsSelectorView::OnShowing()
{
    // Old rises end before new ones are built, and their kill handlers put the buttons back at
    // rest. Otherwise restY below could be read from a half-risen button, which would then settle
    // too low.
    for (auto& rise : _rises)
        rise.Kill();
    _rises.clear();
    if (_layout != Layout::Phone)
        return;
    // On phones the buttons rise into place one after another, the first one first.
    for (std::size_t k = 0; k < _buttons.size(); ++k) {
        auto* button = _buttons[k];
        button->Alpha = 0;
        const float restY = button->Transform.AnchoredPosition.y;
        // Starts below the resting place: a first-row button that rests at 0 starts at -64.
        button->Transform.AnchoredPosition.y = restY - RiseDistance;
        auto& tweens = Deps().Tweens;
        auto sequence = tweens.NewSequence();
        sequence.Insert(static_cast<double>(k) * RiseStagger,
            tweens
                .To([button] { return button->Transform.AnchoredPosition.y; },
                    [button](float y) { button->Transform.AnchoredPosition.y = y; }, restY, SlideSeconds)
                .SetEase(Platform::Tween::Ease::OutCubic));
        sequence.Insert(static_cast<double>(k) * RiseStagger,
            tweens.To([button] { return button->Alpha; }, [button](float a) { button->Alpha = a; }, 1.f, SlideSeconds));
        _rises.push_back(sequence.AsTween());
        // A rise cut short still leaves its button in place and opaque.
        _rises.back().OnKill([button, restY] {
            button->Transform.AnchoredPosition.y = restY;
            button->Alpha = 1;
        });
    }
}

void ToolsSelectorView::Select(const Entry& entry)
{
    // A click that arrives while the sheet is being dragged is not a choice, so nothing is
    // published or handed on.
    if (Dragable().IsDragging)
        return;
    auto& parameters = _toolSelectedEvent.GetReusableDictionary();
    parameters["tool_name"] = std::string(Model::ToolName(entry.Design.Tool));
    // Only the brush tool reports an id. A brush carried by another tool's entry still reaches the
    // callback below.
    if (entry.Design.Tool == ToolType::Brush && entry.Brush)
        parameters["brush_id"] = static_cast<std::int64_t>(entry.Brush->Id);
    _toolSelectedEvent.Publish(*this, &parameters);
    if (_onSelected)
        _onSelected(entry.Design.Tool, entry.Brush);
}

} // namespace Game::Src::Palettes::UI
