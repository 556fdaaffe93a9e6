/*
 * Keeps a swatch face in step with the tool's two colours and opens a shared sheet on a click.
 * Changes of either colour or of the tool lead to ShowCurrentColors, which reads the model afresh.
 * A choice in the sheet travels back through the callback given to Init: it writes the model's
 * colours, and those writes in turn redraw the face.
 */
#include "palettes/ui/controls/MasterPaletteOpenButton.h"

#include "platform/rx/Operators.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/Label.h"

namespace Game::Src::Palettes::UI {

namespace {
using Rgba = Platform::Core::Color;
using ToolType = ColoringBook::Model::ToolType;
} // namespace

MasterPaletteOpenButton::MasterPaletteOpenButton(const SwatchContext& swatches, const Game::Src::UI::Theme& theme,
    const PalettesModel& palettes, MasterPaletteView& sheet)
    : Button("MasterPaletteOpenButton")
    , _swatches(swatches)
    , _palettes(palettes)
    , _sheet(sheet)
{
    const float size = swatches.Design.Panel.Button;
    Transform.SizeDelta = { size, size };
    CornerRadius = size / 2;
    Color = theme.Color.Background;
    // A ring of the current colour, with the palette badge at its corner.
    _indicator = &AddChild<SwatchFace>(swatches.Tweens, swatches.Design, swatches.Materials, SwatchFace::Shadow::None);
    // Ten pixels less than the button leaves a rim of five on each side.
    _indicator->Face().Transform.SizeDelta = { size - 10, size - 10 };
    auto& badge = AddChild<Platform::Ui::Image>("Badge");
    badge.Transform.AnchorMin = badge.Transform.AnchorMax = { 1, 0 };
    badge.Transform.Pivot = { .5f, .5f };
    // The badge's centre lies 8 pixels inside the right and bottom edges; with a half size of 12
    // it sticks out by 4.
    badge.Transform.AnchoredPosition = { -8, 8 };
    badge.Transform.SizeDelta = { 24, 24 };
    badge.CornerRadius = 12;
    badge.Color = theme.Color.Surface;
    badge.Outline = Platform::Ui::Image::OutlineEffect { theme.Color.Divider, 1 };
    auto& icon = badge.AddChild<Platform::Ui::Label>("Icon");
    icon.Transform.Stretch();
    icon.Text = Platform::Text::IconGlyph("palette");
    icon.Style.Font = "icons";
    icon.Style.Size = 16;
    icon.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    icon.Style.Wrap = Platform::Text::Overflow::Overflow;
    icon.Color = theme.Color.Primary;

    auto& model = swatches.ToolModel;
    _bag += Platform::Rx::CombineLatest(
        model.MainColor.AsObservable(), model.SecondaryColor.AsObservable(), [](const Rgba&, const Rgba&) {
            // The values are dropped because ShowCurrentColors reads both from the model itself.
            return Platform::Rx::Unit {};
        }).Subscribe([this](const Platform::Rx::Unit&) { ShowCurrentColors(); });
    // The tool needs its own subscription: it decides whether the face is animated, even when the
    // colours stay the same.
    _bag += model.Tool.Subscribe([this](const ToolType&) { ShowCurrentColors(); });
    _bag += OnClick().Subscribe([this](const Platform::Rx::Unit&) { Show(); });
    // The sheet keeps this callback, which captures the button, so the button must still exist
    // whenever a swatch is chosen.
    _sheet.Init([this](const PaletteColor& colors) {
        _swatches.ToolModel.MainColor.SetCurrentValue(colors.MainColor->CurrentValue());
        _swatches.ToolModel.SecondaryColor.SetCurrentValue(colors.SecondaryColor->CurrentValue());
        _sheet.Hide();
    });
}

void MasterPaletteOpenButton::ShowCurrentColors()
{
    const auto& model = _swatches.ToolModel;
    _indicator->ShowColors(model.MainColor.CurrentValue(), model.SecondaryColor.CurrentValue(),
        Common::Extensions::IsAnimated(model.Tool.CurrentValue()), _swatches.Design.Colors.OtherOutline);
    // Uses the button's present size, so after a resize the face fits again at the next redraw.
    _indicator->Face().Transform.SizeDelta = { Transform.SizeDelta.x - 10, Transform.SizeDelta.y - 10 };
}

void MasterPaletteOpenButton::Show()
{
    // The palette is looked up at each opening, since the tool may have changed, and set first so
    // that the sheet opens with the right grid.
    _sheet.SetColors(_palettes.GetMasterPalette(_swatches.ToolModel.Tool.CurrentValue()));
    _sheet.Show();
}

} // namespace Game::Src::Palettes::UI
