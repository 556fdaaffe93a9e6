/*
 * Polls the pointer on each Update and turns touch or mouse input into one gesture: Begin, then
 * Move, then Finish. Both sources share the running totals and the last position, so Begin must
 * come first to reset them. Distances are in screen pixels, with up as positive.
 */
#include "palettes/ui/controls/DragableView.h"

#include <cmath>

namespace Game::Src::Palettes::UI {

DragableView::DragableView(const Game::Src::UI::SnapReusableScrollList::IPointerState& pointer)
    : View("DragableView")
    , _pointer(pointer)
{
    Transform.Stretch();
    BlocksRaycasts = false;
}

void DragableView::Update(double)
{
    // A tracked finger keeps the touch path active for the frame after it lifts, when the count
    // may be 0; without this, Finish would not be sent.
    if (_pointer.TouchCount() > 0 || _trackedFingerId >= 0)
        TrackTouches();
    else
        TrackMouse();
}

void DragableView::Begin(Platform::Core::Vector2 position)
{
    IsDragging = false;
    _totalDelta = 0;
    _totalDeltaXY = 0;
    _lastPosition = position;
}

void DragableView::Move(Platform::Core::Vector2 position)
{
    // Tests the path up to the previous move, so the flag turns true one move after the limit is
    // passed.
    if (_totalDeltaXY > DragPathPixels)
        IsDragging = true;
    // Screen rows grow downwards; the tracker reports up as positive.
    const float up = _lastPosition.y - position.y;
    const float dx = position.x - _lastPosition.x;
    _totalDelta += up;
    _totalDeltaXY += std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(up) * up);
    _lastPosition = position;
    if (up != 0 || dx != 0)
        _onDragMoved.OnNext(up);
}

void DragableView::Finish()
{
    _onDragFinished.OnNext(_totalDelta);
}

void DragableView::TrackTouches()
{
    const int count = _pointer.TouchCount();
    for (int i = 0; i < count; ++i) {
        const auto touch = _pointer.GetTouch(i);
        if (touch.FingerId == _trackedFingerId) {
            Move(touch.Position);
            return;
        }
    }
    if (_trackedFingerId >= 0) {
        // The tracked finger lifted since the last frame: the gesture ends where it was last seen.
        _trackedFingerId = -1;
        Finish();
        return;
    }
    if (count == 0)
        return;
    const auto first = _pointer.GetTouch(0);
    _trackedFingerId = first.FingerId;
    Begin(first.Position);
}

void DragableView::TrackMouse()
{
    const bool held = _pointer.MouseButtonHeld();
    const auto position = _pointer.MousePosition();
    if (_pointer.MouseButtonPressedThisFrame()) {
        Begin(position);
    } else if (held && _mouseWasHeld) {
        Move(position);
    } else if (!held && _mouseWasHeld) {
        // The release frame can still bring movement, so it is counted before the total is
        // reported.
        Move(position);
        Finish();
    }
    _mouseWasHeld = held;
}

} // namespace Game::Src::Palettes::UI
