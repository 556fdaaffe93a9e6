/*
 * Shows the tool model's two colours as a gradient on a round button and opens the editor on a
 * tap. It stores no colours of its own: ShowColors reads the model again after a change, which is
 * also how colours applied in the picker reach the button.
 */
#include "palettes/ui/color_picker/CustomColorShortcut.h"

#include "platform/core/Log.h"

namespace Game::Src::Palettes::UI {

using Platform::Ui::Image;

namespace {

constexpr float Ring = 5;

// Called from the initialiser list, after the Button base exists, because _face is a reference and
// has to be bound there.
Image& AddFace(Platform::Ui::Button& button)
{
    auto& face = button.AddChild<Image>("CurrentColour");
    // The ring shows on both sides: 56 - 2 * 5 leaves a face 46 wide.
    const float side = CustomColorShortcut::Side - 2 * Ring;
    face.Transform.SizeDelta = { side, side };
    face.CornerRadius = side / 2;
    face.RaycastTarget = false;
    face.TwoColorGradient = Image::Gradient { { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, Image::Gradient::Direction::Horizontal };
    return face;
}

} // namespace

CustomColorShortcut::CustomColorShortcut(Dependencies dependencies)
    : Button("CustomColorShortcut")
    , _d(dependencies)
    , _face(AddFace(*this))
{
    // Anchors and pivot sit in the bottom-right corner, so a negative x and a positive y move the
    // button inward.
    Transform.AnchorMin = Transform.AnchorMax = Transform.Pivot = { 1, 0 };
    Transform.AnchoredPosition = { -_d.Theme.Space.Medium, _d.Theme.Space.Medium };
    Transform.SizeDelta = { Side, Side };
    CornerRadius = Side / 2;
    Color = _d.Theme.Color.Surface;
    Outline = OutlineEffect { _d.Theme.Color.Divider, 1.5f };
    PressEffect().Color = _d.Theme.Color.PressWaveOnSurface;
    _subscriptions += _d.ToolModel.MainColor.Subscribe([this](const Platform::Core::Color&) { ShowColors(); });
    _subscriptions += _d.ToolModel.SecondaryColor.Subscribe([this](const Platform::Core::Color&) { ShowColors(); });
    _subscriptions += OnClick().Subscribe([this](const Platform::Rx::Unit&) { OpenPicker(); });
}

void CustomColorShortcut::ShowColors()
{
    auto main = _d.ToolModel.MainColor.CurrentValue(), secondary = _d.ToolModel.SecondaryColor.CurrentValue();
    // These are copies, so the model keeps its own alpha.
    main.a = secondary.a = 1;
    _face.TwoColorGradient = Image::Gradient { main, secondary, Image::Gradient::Direction::Horizontal };
}

void CustomColorShortcut::OpenPicker()
{
    const auto set = _d.Palettes.GetPalettesForTool(_d.ToolModel.Tool.CurrentValue());
    // A tool without palettes and palettes without a custom slot both end in the warning below.
    const auto slot = set ? CustomColorEditor::FirstCustomSlot(set->Palettes()) : std::nullopt;
    if (!slot) {
        Platform::Core::Log::Warning("Color Picker - the current tool has no custom palette to edit");
        return;
    }
    _d.Editor.Open(*slot->first, slot->second);
}

} // namespace Game::Src::Palettes::UI
