/*
 * Turns pointer events into a state that can be polled, with separate fields for the mouse and a
 * list of the fingers now down.
 */
#include "shell/ui/snap_list/PointerState.h"

#include <algorithm>

namespace Game::Src::UI::SnapReusableScrollList {

namespace {
constexpr int MouseId = -1;
} // namespace

PointerState::PointerState()
{
    // Room for ten fingers up front spares allocations while events come in.
    _touches.reserve(10);
}

PointerState::Touch* PointerState::FindTouch(int fingerId)
{
    const auto found
        = std::find_if(_touches.begin(), _touches.end(), [fingerId](const Touch& t) { return t.FingerId == fingerId; });
    return found == _touches.end() ? nullptr : &*found;
}

void PointerState::Process(const Platform::Input::PointerEvent& event)
{
    using Phase = Platform::Input::PointerEvent::Phase;
    if (event.PointerId == MouseId) {
        _mousePosition = event.Position;
        if (event.Kind == Phase::Down) {
            _mouseHeld = true;
            _mousePressedThisFrame = true;
        } else if (event.Kind == Phase::Up || event.Kind == Phase::Cancel) {
            // The pressed flag stays set, so a click shorter than a frame still counts as a press.
            _mouseHeld = false;
        }
        return;
    }
    Touch* touch = FindTouch(event.PointerId);
    switch (event.Kind) {
    case Phase::Down:
        // A second Down for a known finger restarts its entry, so an id is listed once.
        if (!touch)
            touch = &_touches.emplace_back(Touch { event.PointerId, event.Position, true });
        touch->Position = event.Position;
        touch->BeganThisFrame = true;
        break;
    case Phase::Move:
        // Moves of an unlisted finger are dropped.
        if (touch)
            touch->Position = event.Position;
        break;
    case Phase::Up:
    case Phase::Cancel:
        // Erasing keeps the others in touch order.
        std::erase_if(_touches, [&](const Touch& t) { return t.FingerId == event.PointerId; });
        break;
    }
}

void PointerState::EndFrame()
{
    _mousePressedThisFrame = false;
    for (Touch& touch : _touches)
        touch.BeganThisFrame = false;
}

} // namespace Game::Src::UI::SnapReusableScrollList
