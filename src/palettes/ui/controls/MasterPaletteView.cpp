/*
 * Fills a bottom sheet with a grid of swatch buttons and passes a chosen entry to one callback.
 * SetColors rebuilds the grid when it gets another palette object, while OnShowing refreshes the
 * existing buttons each time the sheet appears. The buttons do not follow the tool's colours live:
 * selection is worked out in Init, so it is that refresh which brings it up to date. The open flag
 * is set on showing and cleared on hiding.
 */
#include "palettes/ui/controls/MasterPaletteView.h"

#include "palettes/ui/controls/SwatchLook.h"
#include "platform/rx/Operators.h"

namespace Game::Src::Palettes::UI {

namespace {
using Rgba = Platform::Core::Color;
} // namespace

MasterPaletteButton::MasterPaletteButton(const SwatchContext& context)
    : Button("MasterPaletteButton")
    , _context(context)
{
    Transform.SizeDelta = { context.Design.Sheets.MasterCell, context.Design.Sheets.MasterCell };
    Color = { 1, 1, 1, 0 };
    PressedScale = 0.9f;
    _face = &AddChild<SwatchFace>(context.Tweens, context.Design, context.Materials, SwatchFace::Shadow::None);
    _bag += OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        // Until Init has stored an entry and a handler, a click does nothing.
        if (_colors && _onSelected)
            _onSelected(*_colors);
    });
}

// Can be called repeatedly on one button: it replaces the entry and handler, then redraws for the
// present tool and colours. The click subscription from the constructor stays and uses the new
// values.
void MasterPaletteButton::Init(const PaletteColor& colors, std::function<void(const PaletteColor&)> onSelected)
{
    _colors = colors;
    _onSelected = std::move(onSelected);
    auto& model = _context.ToolModel;
    const bool animated = Common::Extensions::IsAnimated(model.Tool.CurrentValue());
    _face->ShowColors(colors.MainColor->CurrentValue(), colors.SecondaryColor->CurrentValue(), animated,
        _context.Design.Colors.OtherOutline);
    HandleSelectedColorChange(model.MainColor.CurrentValue(), model.SecondaryColor.CurrentValue());
}

void MasterPaletteButton::HandleSelectedColorChange(Rgba main, Rgba secondary)
{
    // Both colours must match, so two gradients sharing only their main colour are not both
    // selected.
    const bool selected = _colors && SwatchLook::Same(main, _colors->MainColor->CurrentValue())
        && SwatchLook::Same(secondary, _colors->SecondaryColor->CurrentValue());
    if (selected != _face->IsSelected())
        _face->SetSelected(selected);
}

MasterPaletteView::MasterPaletteView(BottomSheet::Dependencies sheet, const SwatchContext& swatches, Layout layout,
    Brelk::Variables::BoolVariable& masterPaletteIsOpen)
    : BottomSheet(sheet, "MasterPaletteView", "master_palette_title")
    , _swatches(swatches)
    , _layout(layout)
    , _isOpen(masterPaletteIsOpen)
{
    _grid = &Body().AddChild<View>("MasterGrid");
    _grid->Transform.AnchorMin = _grid->Transform.AnchorMax = { .5f, 1 };
    _grid->Transform.Pivot = { .5f, 1 };
}

void MasterPaletteView::Init(std::function<void(const PaletteColor&)> onColorSelected)
{
    _onColorSelected = std::move(onColorSelected);
}

void MasterPaletteView::OnHiding()
{
    _isOpen.SetCurrentValue(false);
}

void MasterPaletteView::OnShowing()
{
    _isOpen.SetCurrentValue(true);
    // The current colours may have changed while the sheet was closed.
    for (auto* button : _buttons) {
        // Init tells the face only about a change of selection, so the old state is reset first.
        button->Face().ResetSelection();
        // Colors dereferences an optional; that holds here because SetColors initialises each
        // button before the list is used again.
        button->Init(button->Colors(), [this](const PaletteColor& colors) {
            // Checked at the moment of the click, so releasing a drag over a swatch does not
            // choose it.
            if (!Dragable().IsDragging && _onColorSelected)
                _onColorSelected(colors);
        });
    }
}

void MasterPaletteView::SetColors(const std::shared_ptr<MasterPalette>& palette)
{
    // Compares pointers, not contents. A null palette passed before any load also returns here,
    // leaving the grid empty.
    if (palette == _lastLoadedPalette)
        return;
    _lastLoadedPalette = palette;
    ++_loads;
    // The list holds plain pointers to the grid's children, so it is emptied right after they are
    // destroyed.
    for (auto* button : _buttons)
        button->Destroy();
    _buttons.clear();
    const auto& design = _swatches.Design;
    // At least one column, because the count is a divisor below.
    const int columns
        = std::max(1, _layout == Layout::Phone ? design.Sheets.MasterColumnsPhone : design.Sheets.MasterColumnsTablet);
    const float cell = design.Sheets.MasterCell;
    const int count = palette ? static_cast<int>(palette->Colors.size()) : 0;
    // Rounds up: 10 entries in 4 columns give 13 / 4 = 3 rows, and no entries give 0.
    const int rows = (count + columns - 1) / columns;
    _grid->Transform.SizeDelta = { cell * static_cast<float>(columns), cell * static_cast<float>(rows) };
    for (int i = 0; i < count; ++i) {
        auto& button = _grid->AddChild<MasterPaletteButton>(_swatches);
        button.Transform.AnchorMin = button.Transform.AnchorMax = { 0, 1 };
        button.Transform.Pivot = { 0, 1 };
        // Fills row by row from the top left; y is negative downwards. In 4 columns, entry 5 lands
        // in column 1 of row 1.
        button.Transform.AnchoredPosition
            = { cell * static_cast<float>(i % columns), -cell * static_cast<float>(i / columns) };
        button.Init(palette->Colors[static_cast<std::size_t>(i)], [this](const PaletteColor& colors) {
            if (!Dragable().IsDragging && _onColorSelected)
                _onColorSelected(colors);
        });
        _buttons.push_back(&button);
    }
    SetBodyHeight(cell * static_cast<float>(rows), false);
}

} // namespace Game::Src::Palettes::UI
