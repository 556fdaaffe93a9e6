/*
 * Builds a row with a two-colour strip and a round handle at each end, and turns taps into
 * published selections. Taps and Start both go through Switch, which only publishes; the row
 * listens to its own subject and resizes the handles there, so the look and outside subscribers
 * follow the same event. The colours are set from outside and do not depend on which handle is
 * selected.
 */
#include "palettes/ui/color_picker/ColorPickerGradientPicker.h"

#include "platform/ui/ViewTweens.h"

namespace Game::Src::Palettes::UI {

using Platform::Core::Color;
using Platform::Ui::Button;
using Platform::Ui::Image;

namespace {

constexpr float HandleSide = 48; // a touch target of at least 48
constexpr float HandleRing = 5;
constexpr float StripHeight = 18;
constexpr float SelectedScale = 1.2f;
constexpr double SwitchSeconds = 0.1;

Image& AddStrip(Platform::Ui::View& row)
{
    auto& strip = row.AddChild<Image>("GradientStrip");
    strip.Transform.AnchorMin = { 0, .5f };
    strip.Transform.AnchorMax = { 1, .5f };
    // The anchors stretch across the row, so the negative width is an inset: in a row 300 wide the
    // strip is 300 - 48 = 252.
    strip.Transform.SizeDelta = { -HandleSide, StripHeight };
    strip.CornerRadius = StripHeight / 2;
    strip.TwoColorGradient = Image::Gradient { { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, Image::Gradient::Direction::Horizontal };
    strip.RaycastTarget = false;
    return strip;
}

Button& AddHandle(Platform::Ui::View& row, const char* name, float anchorX)
{
    auto& handle = row.AddChild<Button>(name);
    handle.Transform.AnchorMin = handle.Transform.AnchorMax = { anchorX, .5f };
    // The pivot matches the anchor, which keeps each handle inside the row: 0 to 48 and 252 to 300
    // in a row 300 wide.
    handle.Transform.Pivot = { anchorX, .5f };
    handle.Transform.SizeDelta = { HandleSide, HandleSide };
    handle.CornerRadius = HandleSide / 2;
    handle.Color = { 1, 1, 1, 1 };
    handle.Outline = Image::OutlineEffect { { 0.173f, 0.157f, 0.239f, 0.25f }, 1.5f };
    return handle;
}

Image& AddPreview(Button& handle)
{
    auto& preview = handle.AddChild<Image>("Preview");
    // 48 - 2 * 5 = 38, which leaves a white ring of 5 around the colour.
    const float side = HandleSide - 2 * HandleRing;
    preview.Transform.SizeDelta = { side, side };
    preview.CornerRadius = side / 2;
    // Lets a tap on the preview reach the handle beneath it.
    preview.RaycastTarget = false;
    return preview;
}

} // namespace

// Members are initialised in the order of their declaration, so both buttons exist before
// AddPreview adds children to them.
ColorPickerGradientPicker::ColorPickerGradientPicker(Platform::Tween::TweenManager& tweens)
    : View("ColorPickerGradientPicker")
    , _tweens(tweens)
    , _strip(AddStrip(*this))
    , _mainColorButton(AddHandle(*this, "MainColorButton", 0))
    , _secondaryColorButton(AddHandle(*this, "SecondaryColorButton", 1))
    , _colorPreviewImageLeft(AddPreview(_mainColorButton))
    , _colorPreviewImageRight(AddPreview(_secondaryColorButton))
{
    _subscriptions += _onColorSwitched.AsObservable().Subscribe([this](const ColorPicked& picked) {
        const bool main = picked == ColorPicked::Main;
        // Running tweens are stopped first; on a quick second tap the old and new ones would
        // otherwise both drive the same scale.
        _mainScale.Kill();
        _secondaryScale.Kill();
        const float mainScale = main ? SelectedScale : 1.f, secondaryScale = main ? 1.f : SelectedScale;
        _mainScale = Platform::Ui::TweenScale(_tweens, _mainColorButton, { mainScale, mainScale }, SwitchSeconds);
        _secondaryScale = Platform::Ui::TweenScale(
            _tweens, _secondaryColorButton, { secondaryScale, secondaryScale }, SwitchSeconds);
    });
    _subscriptions
        += _mainColorButton.OnClick().Subscribe([this](const Platform::Rx::Unit&) { Switch(ColorPicked::Main); });
    _subscriptions += _secondaryColorButton.OnClick().Subscribe(
        [this](const Platform::Rx::Unit&) { Switch(ColorPicked::Secondary); });
}

ColorPickerGradientPicker::~ColorPickerGradientPicker()
{
    // The tweens act on the handles, so they must end before the handles are destroyed.
    _mainScale.Kill();
    _secondaryScale.Kill();
}

void ColorPickerGradientPicker::Start()
{
    Switch(ColorPicked::Main);
}

void ColorPickerGradientPicker::Switch(ColorPicked picked)
{
    // There is no check for a repeat: tapping the selected handle publishes it again.
    _onColorSwitched.OnNext(picked);
}

void ColorPickerGradientPicker::SetHandlesActive(bool active)
{
    _mainColorButton.SetActive(active);
    _secondaryColorButton.SetActive(active);
}

void ColorPickerGradientPicker::SetMainColor(Color color)
{
    // Relies on the gradient that AddStrip assigned; there would be nothing to dereference without
    // it.
    _strip.TwoColorGradient->From = color;
    _colorPreviewImageLeft.Color = color;
}

void ColorPickerGradientPicker::SetSecondaryColor(Color color)
{
    _strip.TwoColorGradient->To = color;
    _colorPreviewImageRight.Color = color;
}

} // namespace Game::Src::Palettes::UI
