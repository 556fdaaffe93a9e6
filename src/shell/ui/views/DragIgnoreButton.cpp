/*
 * Notes in a flag whether the current press has turned into a drag, and publishes a click only if
 * it has not.
 */
#include "shell/ui/views/DragIgnoreButton.h"

namespace Game::Src::UI::Common {

DragIgnoreButton::DragIgnoreButton(std::string name)
    : Button(std::move(name))
{
}

bool DragIgnoreButton::OnPointerDown(const Platform::Ui::PointerEventData& data)
{
    // Without this reset, one drag would silence the clicks of later presses.
    _dragging = false;
    return Button::OnPointerDown(data);
}

bool DragIgnoreButton::OnBeginDrag(const Platform::Ui::PointerEventData&)
{
    _dragging = true;
    return false; // a scrolling parent still takes the drag
}

bool DragIgnoreButton::OnDrag(const Platform::Ui::PointerEventData&)
{
    _dragging = true;
    return false;
}

void DragIgnoreButton::Clicked()
{
    if (!_dragging)
        _subject.OnNext(Platform::Rx::Unit {});
}

} // namespace Game::Src::UI::Common
