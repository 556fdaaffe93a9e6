/*
 * Converts pointer positions into colours on a wheel and keeps an indicator at the matching place.
 * Pointer handlers turn a canvas point into a relative one and pass it to UpdateColorIndicator,
 * which clamps, stores and publishes. SetCurrentColor goes the other way, from colour to place,
 * without publishing, so a subscriber may set the colour back without causing a loop.
 */
#include "palettes/ui/color_picker/ColorPickerWheel.h"

#include "palettes/ui/color_picker/ColorWheelMath.h"
#include "platform/ui/UiRenderer.h"

namespace Game::Src::Palettes::UI {

using Platform::Core::Color;
using Platform::Core::Vector2;
using Platform::Ui::Image;
using Platform::Ui::PointerEventData;

namespace {

constexpr float IndicatorSide = 30;
constexpr float IndicatorRing = 4;

Image& AddIndicator(Image& wheel)
{
    auto& ring = wheel.AddChild<Image>("Indicator");
    ring.Transform.SizeDelta = { IndicatorSide, IndicatorSide };
    ring.CornerRadius = IndicatorSide / 2;
    ring.Color = { 1, 1, 1, 1 };
    ring.Outline = Image::OutlineEffect { { 0.173f, 0.157f, 0.239f, 0.35f }, 1.5f };
    // The ring and its fill ignore touches, so a press on the indicator still reaches the wheel.
    ring.RaycastTarget = false;
    return ring;
}

Image& AddIndicatorFill(Image& ring)
{
    auto& fill = ring.AddChild<Image>("Colour");
    // 30 - 2 * 4 = 22, which leaves a white ring of 4.
    const float side = IndicatorSide - 2 * IndicatorRing;
    fill.Transform.SizeDelta = { side, side };
    fill.CornerRadius = side / 2;
    fill.RaycastTarget = false;
    return fill;
}

} // namespace

ColorPickerWheel::ColorPickerWheel()
    : Image("ColorPickerWheel")
    , _indicator(AddIndicator(*this))
    , _indicatorFill(AddIndicatorFill(_indicator))
{
    RaycastTarget = true;
    PlaceIndicator({ .5f, .5f }, _currentColor);
}

void ColorPickerWheel::SetCurrentColor(Platform::Core::Color color)
{
    _currentColor = ColorWheelMath::Sanitize(color);
    // The wheel works with opaque colours, so the alpha passed in is dropped.
    _currentColor.a = 1;
    PlaceIndicator(ColorWheelMath::ColorToPosition(_currentColor), _currentColor);
}

void ColorPickerWheel::UpdateColorIndicator(Vector2 relativePosition)
{
    const Vector2 p = ColorWheelMath::ClampToWheel(relativePosition);
    // Taken from the clamped point, so the colour and the indicator agree even when the finger is
    // past the rim.
    _currentColor = ColorWheelMath::PositionToColor(p);
    PlaceIndicator(p, _currentColor);
    // Published after the state is updated, so a handler that reads CurrentColor gets the new
    // value.
    _onColorChanged.OnNext(_currentColor);
}

void ColorPickerWheel::PlaceIndicator(Vector2 relativePosition, Platform::Core::Color shown)
{
    _indicatorPosition = relativePosition;
    // Anchoring at the relative point keeps the indicator in place when the wheel is resized.
    _indicator.Transform.AnchorMin = _indicator.Transform.AnchorMax = relativePosition;
    _indicator.Transform.AnchoredPosition = { 0, 0 };
    _indicatorFill.Color = shown;
    MarkDirty();
}

Vector2 ColorPickerWheel::RelativePosition(Vector2 canvasPoint) const
{
    const auto area = WorldRect();
    // Before layout the area can be empty; the centre is returned instead of dividing by zero.
    if (area.Width <= 0 || area.Height <= 0)
        return { .5f, .5f };
    // With X = 100 and Width = 200, a point at x = 250 gives 0.75.
    return { (canvasPoint.x - area.X) / area.Width, (canvasPoint.y - area.Y) / area.Height };
}

bool ColorPickerWheel::OnPointerDown(const PointerEventData& data)
{
    // A press at (0.9, 0.9) lies about 0.57 from the centre, beyond the radius of 0.5, so picking
    // does not start.
    const Vector2 p = RelativePosition(data.Position);
    // Only the disc picks: a press in the square's corners is not on the wheel.
    if (std::hypot(p.x - .5f, p.y - .5f) > .5f)
        return true;
    _isPicking = true;
    UpdateColorIndicator(p);
    return true;
}

bool ColorPickerWheel::OnPointerUp(const PointerEventData&)
{
    _isPicking = false;
    return true;
}

bool ColorPickerWheel::OnBeginDrag(const PointerEventData& data)
{
    return OnDrag(data);
}

bool ColorPickerWheel::OnDrag(const PointerEventData& data)
{
    // A drag that began outside the disc is ignored, while one that began on it may leave the disc
    // and is clamped.
    if (_isPicking)
        UpdateColorIndicator(RelativePosition(data.Position));
    return true;
}

bool ColorPickerWheel::OnEndDrag(const PointerEventData&)
{
    _isPicking = false;
    return true;
}

void ColorPickerWheel::Draw(Platform::Ui::UiRenderer& renderer) const
{
    // Tried again on each draw until a material exists; until then nothing is drawn.
    if (!_wheelMaterial)
        _wheelMaterial = renderer.CreateMaterial("color_wheel");
    if (!_wheelMaterial)
        return;
    auto quad = ShapeQuad();
    quad.Material = _wheelMaterial.get();
    quad.Texture = nullptr;
    // The full 0 to 1 range spans the quad, matching the relative coordinates used for picking.
    quad.Uv = { 0, 0, 1, 1 };
    quad.CornerRadius = 0;
    renderer.DrawQuad(quad);
}

} // namespace Game::Src::Palettes::UI
