/*
 * Holds two working colours while the dialog is open and hands them to a callback on apply. The
 * constructor builds the views and connects the wheel and buttons; Init must follow to supply the
 * colours, the mode and the callbacks. Wheel input goes to the colour that _colorPicked names, and
 * the gradient handles change that choice. Apply and delete publish an event, run their callback
 * and then close, while the close button only closes. Init raises ColorPickerOpen, and a frame
 * countdown started by Close lowers it.
 */
#include "palettes/ui/color_picker/ColorPickerWindow.h"

#include "palettes/ui/color_picker/ColorWheelMath.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/Label.h"
#include "screens/modals/DialogBuilder.h"
#include "variables/utils/ValueText.h"

#include <cmath>

namespace Game::Src::Palettes::UI {

using Game::Src::UI::Windows::Modals::DialogBuilder;
using Platform::Core::Color;
using Platform::Ui::Image;
using Platform::Ui::View;

namespace {

constexpr float WheelSide = 248;
constexpr float RowHeight = 60;
// PreviewGap runs from the row's centre to a swatch's centre: the old swatch covers -70 to -34 and
// the new one 28 to 76, which leaves the middle free for the arrow.
constexpr float PreviewWidth = 200, PreviewGap = 52, OldSide = 36, NewSide = 48;
constexpr int FramesOpenAfterClose = 5;

// "RRGGBB", upper case, no "#".
std::string ColorCode(Color color)
{
    return Brelk::Variables::Utils::ColorToHtmlRgb(color).substr(1);
}

bool OutOfRange(Color c)
{
    // NaN needs its own test because both comparisons are false for it. Exactly 0 and 1 count as
    // inside the range.
    for (float v : { c.r, c.g, c.b, c.a })
        if (std::isnan(v) || v < 0.f || v > 1.f)
            return true;
    return false;
}

Color Opaque(Color c)
{
    // Alpha is set after the clamp, so { 1.2, NaN, -0.1, 0.5 } becomes { 1, 0, 0, 1 }.
    c = ColorWheelMath::Sanitize(c);
    c.a = 1;
    return c;
}

// A round swatch centred at `x` units from the row's centre.
Image& AddSwatch(View& row, const char* name, float x, float side, Platform::Core::Color outline)
{
    auto& swatch = row.AddChild<Image>(name);
    swatch.Transform.AnchoredPosition = { x, 0 };
    swatch.Transform.SizeDelta = { side, side };
    swatch.CornerRadius = side / 2;
    swatch.Outline = Image::OutlineEffect { outline, 1.5f };
    swatch.RaycastTarget = false;
    return swatch;
}

} // namespace

// Build is static and takes the window as a parameter because it runs while _views, a struct of
// references, is being initialised. Fields declared after _views are not set yet at that point, so
// Build must not use them.
ColorPickerWindow::ColorPickerWindow(const Game::Src::UI::WindowContext& context, Dependencies dependencies)
    : AnimatedWindow("ColorPickerWindow", context)
    , _dependencies(dependencies)
    , _views(Build(*this, dependencies))
{
    _subscriptions += _views.Wheel.OnColorChanged().Subscribe([this](const Color& c) { OnWheelColor(c); });
    // A second tap while the dialog closes does nothing: the dialog acts once.
    _subscriptions += _views.Apply.OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        if (IsClosing())
            return;
        // Without a gradient the callback gets one colour twice, whatever _secondaryColor held.
        if (!_gradient)
            _secondaryColor = _mainColor;
        Finish(_dependencies.ColorSelectedAnalyticsEvent);
        if (_onPicked)
            _onPicked(_mainColor, _secondaryColor);
        Close();
    });
    _subscriptions += _views.Delete.OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        if (IsClosing())
            return;
        Finish(_dependencies.ColorDeletedAnalyticsEvent);
        if (_onDelete)
            _onDelete();
        Close();
    });
    _subscriptions += _views.Close.OnClick().Subscribe([this](const Platform::Rx::Unit&) { Close(); });
}

ColorPickerWindow::~ColorPickerWindow()
{
    // Gone before the 5 frames passed: the palette list must not stay frozen.
    if (_framesUntilClosed > 0)
        _dependencies.ColorPickerOpen.SetCurrentValue(false);
}

ColorPickerWindow::Views ColorPickerWindow::Build(ColorPickerWindow& window, const Dependencies& d)
{
    window.Transform.Stretch();
    const auto& space = d.Theme.Space;
    DialogBuilder dialog(window, d.Theme, d.Localization);
    auto& close = dialog.AddCornerIconButton("close");
    dialog.AddGap(space.Small);
    dialog.AddText("Color_picker_title", DialogBuilder::TextKind::Heading);
    dialog.AddGap(space.Small);
    auto& wheelSlot = dialog.AddContent("WheelSlot", WheelSide);
    auto& wheel = wheelSlot.AddChild<ColorPickerWheel>();
    wheel.Transform.SizeDelta = { WheelSide, WheelSide };
    dialog.AddGap(space.Medium);
    auto& row = dialog.AddContent("ColorRow", RowHeight);
    // The gradient picker and the preview share this row; Init shows one and hides the other.
    auto& gradient = row.AddChild<ColorPickerGradientPicker>(d.Tweens);
    gradient.Transform.SizeDelta = { WheelSide, RowHeight };
    // The colour the picker was opened with, an arrow, the colour made now.
    auto& previewRow = row.AddChild<View>("Preview");
    previewRow.Transform.SizeDelta = { PreviewWidth, RowHeight };
    auto& old = AddSwatch(previewRow, "OldColor", -PreviewGap, OldSide, d.Theme.Color.Divider);
    auto& preview = AddSwatch(previewRow, "NewColor", PreviewGap, NewSide, d.Theme.Color.Divider);
    auto& arrow = previewRow.AddChild<Platform::Ui::Label>("Arrow");
    arrow.Transform.SizeDelta = { 32, 32 };
    arrow.Text = Platform::Text::IconGlyph("arrow_forward");
    arrow.Style.Font = "icons";
    arrow.Style.Size = d.Theme.Type.Icon;
    arrow.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    arrow.Style.VAlign = Platform::Text::VerticalAlign::Middle;
    arrow.Color = d.Theme.Color.MutedText;
    dialog.AddGap(space.Medium);
    auto& apply = dialog.AddButton("Color_picker_apply", DialogBuilder::ButtonKind::Primary);
    auto& remove = dialog.AddButton("Color_picker_delete", DialogBuilder::ButtonKind::Secondary);
    dialog.Finish();
    window.AddAnimator({ .WindowContentPanel = &dialog.Card(), .CanvasGroup = &window });
    // The order must match the fields of Views, not the order of creation: preview comes before
    // old. Several neighbours have the same type, so a swap would still compile and connect the
    // wrong view.
    return { wheel, gradient, previewRow, preview, old, apply, remove, close };
}

void ColorPickerWindow::Init(Color currentMainColor, Color currentSecondaryColor, bool gradient,
    PickedCallback onPicked, std::function<void()> onDelete)
{
    if (OutOfRange(currentMainColor) || OutOfRange(currentSecondaryColor))
        Platform::Core::Log::Warning("Color Picker - a colour outside 0..1 was given; it is clamped");
    const Color main = Opaque(currentMainColor), secondary = Opaque(currentSecondaryColor);
    _dependencies.ColorPickerOpen.SetCurrentValue(true);
    // A countdown left from an earlier close would lower the flag just raised, so it is stopped
    // first. The -1 tells the destructor that no countdown is running.
    _closeFrames.Dispose();
    _framesUntilClosed = -1;
    _gradient = gradient;
    _onPicked = std::move(onPicked);
    _onDelete = std::move(onDelete);
    _openedWith = main;
    _views.Wheel.SetCurrentColor(main);
    _views.GradientPicker.SetActive(gradient);
    _views.GradientPicker.SetHandlesActive(gradient);
    _views.PreviewRow.SetActive(!gradient);
    _views.PreviewOld.Color = main;
    _colorPicked = ColorPicked::Main;
    _mainColor = main;
    // For a solid colour the second argument is dropped: red and blue given without a gradient
    // become red and red.
    _secondaryColor = gradient ? secondary : main;
    SetMainDisplay(_mainColor);
    SetSecondaryDisplay(_secondaryColor);
    // Subscribed before Start, so a switch reported during Start would not be missed. Repeats of
    // the same handle are filtered out and do not place the wheel indicator again.
    _subscriptions += Platform::Rx::DistinctUntilChanged(_views.GradientPicker.OnColorSwitched())
                          .Subscribe([this](const ColorPicked& picked) { OnSwitched(picked); });
    _views.GradientPicker.Start();
}

// With the secondary handle chosen only the second colour changes. Otherwise the main one does,
// and in solid mode the second follows it to keep the pair equal.
void ColorPickerWindow::OnWheelColor(Color color)
{
    if (_colorPicked == ColorPicked::Secondary) {
        _secondaryColor = color;
        SetSecondaryDisplay(color);
        return;
    }
    _mainColor = color;
    SetMainDisplay(color);
    if (!_gradient) {
        _secondaryColor = color;
        SetSecondaryDisplay(color);
    }
}

// Later wheel input goes to the newly picked colour, so the indicator moves to that colour's place
// to match.
void ColorPickerWindow::OnSwitched(ColorPicked picked)
{
    _colorPicked = picked;
    // Placing the indicator changes neither colour: only a touch on the wheel does.
    _views.Wheel.SetCurrentColor(picked == ColorPicked::Secondary ? _secondaryColor : _mainColor);
}

void ColorPickerWindow::SetMainDisplay(Color color)
{
    // Both displays are updated in either mode, although Init leaves only one of them visible.
    _views.GradientPicker.SetMainColor(color);
    _views.Preview.Color = color;
}

void ColorPickerWindow::SetSecondaryDisplay(Color color)
{
    _views.GradientPicker.SetSecondaryColor(color);
}

void ColorPickerWindow::Finish(Analytics::AnalyticsEvent& analyticsEvent)
{
    // The dictionary belongs to the event and is reused, so the key is overwritten on each
    // publish.
    auto& data = analyticsEvent.GetReusableDictionary();
    data["color_code"] = ColorCode(_openedWith);
    analyticsEvent.Publish(*this, &data);
}

void ColorPickerWindow::Close()
{
    // A second call would restart the countdown and keep the flag up longer.
    if (IsClosing())
        return;
    AnimatedWindow::Close();
    _framesUntilClosed = FramesOpenAfterClose;
    _closeFrames = _dependencies.Frames.EveryUpdate([this] {
        // Starting from 5, the first four updates leave 4, 3, 2 and 1 and return; the fifth
        // reaches 0 and lowers the flag.
        if (--_framesUntilClosed > 0)
            return;
        _framesUntilClosed = 0;
        _dependencies.ColorPickerOpen.SetCurrentValue(false);
        // This ends the subscription whose callback is running, so it stays the last statement and
        // nothing uses the captured window after it.
        _closeFrames.Dispose();
    });
}

} // namespace Game::Src::Palettes::UI
