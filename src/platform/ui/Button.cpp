/*
 * Turns pointer events into a pressed look, a wave and a click notification. Press and release go
 * through SetPressed, which changes the draw scale and the flag EffectiveColor reads; Update
 * advances the wave and Draw paints it over the image.
 */
#include "platform/ui/Button.h"

#include "platform/ui/UiRenderer.h"

namespace Platform::Ui {

Button::Button(std::string name)
    : Image(std::move(name))
{
}

bool Button::OnPointerDown(const PointerEventData& data)
{
    if (!IsInteractableInHierarchy())
        return true;
    SetPressed(true);
    // The pointer's own position: a mouse press has no touch to read it from.
    const Rect area = WorldRect();
    // The wave takes its origin as a fraction of the button: x = 150 on a button at 100 with width
    // 200 gives 0.25. An empty rectangle would divide by zero.
    if (area.Width > 0 && area.Height > 0)
        _wave.Press({ (data.Position.x - area.X) / area.Width, (data.Position.y - area.Y) / area.Height });
    // SetPressed skips this when the button was already pressed, yet the new wave still needs a
    // redraw.
    MarkDirty();
    return true;
}

bool Button::OnPointerUp(const PointerEventData&)
{
    // Not tied to being interactable, so a button disabled while held still springs back.
    SetPressed(false);
    _wave.Release();
    return true;
}

void Button::Update(double deltaSeconds)
{
    if (_wave.Update(deltaSeconds))
        MarkDirty();
}

void Button::Draw(UiRenderer& renderer) const
{
    Image::Draw(renderer);
    if (_wave.IsRunning())
        _wave.Draw(renderer, ShapeQuad());
}

bool Button::OnPointerClick(const PointerEventData&)
{
    if (!IsInteractableInHierarchy())
        return true;
    Clicked();
    _clicked.OnNext(Rx::Unit {});
    return true;
}

Core::Color Button::EffectiveColor() const
{
    if (!_pressed)
        return Color;
    return { Color.r * PressedTint.r, Color.g * PressedTint.g, Color.b * PressedTint.b, Color.a * PressedTint.a };
}

void Button::SetPressed(bool pressed)
{
    if (_pressed == pressed)
        return;
    _pressed = pressed;
    SetDrawScale(pressed ? Core::Vector2 { PressedScale, PressedScale } : Core::Vector2 { 1, 1 });
    MarkDirty();
}

} // namespace Platform::Ui
