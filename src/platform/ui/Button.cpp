#include "platform/ui/Button.h"

namespace Platform::Ui {

Button::Button(std::string name)
    : Image(std::move(name))
{
}

bool Button::OnPointerDown(const PointerEventData&)
{
    if (IsInteractableInHierarchy())
        SetPressed(true);
    return true;
}

bool Button::OnPointerUp(const PointerEventData&)
{
    SetPressed(false);
    return true;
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
