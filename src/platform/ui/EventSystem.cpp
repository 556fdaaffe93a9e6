/*
 * Keeps one record for each pointer that is down and routes its later events by that record, not
 * by what lies under it now. A press settles whether the UI or the world owns the pointer, and
 * that owner keeps it until release or cancel. Views are remembered through refs and checked again
 * before use, since a handler can destroy or move them between events. A record is removed before
 * the closing handlers run, so code that calls back in finds the pointer already gone.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

namespace Platform::Ui {

EventSystem::EventSystem(Canvas& canvas)
    : _canvas(canvas)
{
    _pointers.reserve(10);
}

void EventSystem::SetWorldReceiver(std::function<void(const Input::PointerEvent&)> receiver)
{
    _worldReceiver = std::move(receiver);
}

// A press on the UI counts even when no view took it, because ownership depends only on the
// raycast hit.
bool EventSystem::AnyUiPointerDown() const
{
    return std::any_of(_pointers.begin(), _pointers.end(), [](const Pointer& p) { return !p.World; });
}

EventSystem::Pointer* EventSystem::Find(int id)
{
    for (Pointer& p : _pointers)
        if (p.Id == id)
            return &p;
    return nullptr;
}

void EventSystem::Release(int id)
{
    std::erase_if(_pointers, [id](const Pointer& p) { return p.Id == id; });
}

// A view moved out of this canvas still exists, so its root is checked as well as the ref.
bool EventSystem::IsLive(const ViewRef& ref) const
{
    View* view = ref.Get();
    return view && &view->Root() == &_canvas;
}

void EventSystem::Process(const Input::PointerEvent& event)
{
    using Phase = Input::PointerEvent::Phase;
    if (event.Kind == Phase::Down) {
        // A press on a pointer still down (its release was lost) ends the old press first.
        if (Pointer* stale = Find(event.PointerId))
            Cancel(*stale);
        Down(event);
    } else if (Pointer* pointer = Find(event.PointerId)) {
        if (pointer->World) {
            // Up and Cancel both end a world press. Release erases the record, so after it only
            // the event may be used, not the pointer variable.
            if (event.Kind != Phase::Move)
                Release(event.PointerId);
            if (_worldReceiver)
                _worldReceiver(event);
        } else if (event.Kind == Phase::Move) {
            Move(*pointer, event);
        } else if (event.Kind == Phase::Up) {
            Up(*pointer, event);
        } else {
            Cancel(*pointer);
        }
    }
    // Comes after routing, when the loops above are done with their raw View pointers.
    _canvas.FlushDestroyed();
}

// Views that are not interactable are passed over here and their parents still get a chance,
// whereas in Down such a view ends the search.
void EventSystem::Process(const Input::WheelEvent& event)
{
    const Core::Vector2 position = _canvas.ScreenToCanvas(event.Position);
    View* hit = _canvas.Raycast(position);
    if (!hit) {
        if (WorldWheel)
            WorldWheel(event);
        return;
    }
    // Over the UI the wheel never reaches the world, handled or not.
    for (View* v = hit; v; v = v->Parent())
        if (v->IsInteractableInHierarchy() && v->OnScroll(position, event.Delta))
            break;
    _canvas.FlushDestroyed();
}

void EventSystem::Down(const Input::PointerEvent& event)
{
    Pointer pointer;
    pointer.Id = event.PointerId;
    pointer.PressPixels = event.Position;
    pointer.Data.PointerId = event.PointerId;
    pointer.Data.Position = pointer.Data.PressPosition = _canvas.ScreenToCanvas(event.Position);
    View* hit = _canvas.Raycast(pointer.Data.Position);
    if (!hit) {
        // Without a receiver no record is made, so the moves and release of this press find
        // nothing and are dropped.
        if (!_worldReceiver)
            return;
        pointer.World = true;
        _pointers.push_back(pointer);
        _worldReceiver(event);
        return;
    }
    pointer.PressHit = hit->Ref();
    // A view that is not interactable takes the press without acting on it.
    for (View* v = hit; v && v->IsInteractableInHierarchy(); v = v->Parent())
        if (v->OnPointerDown(pointer.Data)) {
            pointer.PressTarget = v->Ref();
            break;
        }
    // Stored even when no view took the press, since PressHit alone can still lead to a drag or a
    // click.
    _pointers.push_back(pointer);
}

void EventSystem::Move(Pointer& pointer, const Input::PointerEvent& event)
{
    const Core::Vector2 position = _canvas.ScreenToCanvas(event.Position);
    // The step since the previous event, not since the press, so it must be computed before
    // Position is overwritten.
    pointer.Data.Delta = position - pointer.Data.Position;
    pointer.Data.Position = position;
    if (!pointer.Data.Dragging && !pointer.DragRefused)
        BeginDragIfFar(pointer, event.Position);
    // The move that starts a drag also delivers the first OnDrag, with the same data.
    if (pointer.Data.Dragging && IsLive(pointer.DragTarget))
        pointer.DragTarget.Get()->OnDrag(pointer.Data);
}

void EventSystem::BeginDragIfFar(Pointer& pointer, Core::Vector2 pixels)
{
    // Measured in screen pixels, so the canvas scale does not affect it. Exactly the threshold is
    // not enough: with 10, a move of (6, 8) has length 10 and stays a press, while (6, 9) starts a
    // drag.
    if ((pixels - pointer.PressPixels).Length() <= static_cast<float>(DragThreshold) || !IsLive(pointer.PressHit))
        return;
    // Set before asking, so that OnBeginDrag already sees Dragging as true; it is taken back below
    // if nobody accepts.
    pointer.Data.Dragging = true;
    for (View* v = pointer.PressHit.Get(); v; v = v->Parent()) {
        if (!v->IsActiveInHierarchy() || !v->IsInteractableInHierarchy())
            continue;
        if (v->OnBeginDrag(pointer.Data)) {
            pointer.DragTarget = v->Ref();
            break;
        }
    }
    if (!pointer.DragTarget) {
        // Nobody drags: the press stays a press and may still click.
        pointer.Data.Dragging = false;
        // Stops later moves of this press from asking every view again.
        pointer.DragRefused = true;
        return;
    }
    // The pressed view lets go when someone else takes the drag (a button inside a scrolling list).
    if (pointer.DragTarget.Get() != pointer.PressTarget.Get() && IsLive(pointer.PressTarget))
        pointer.PressTarget.Get()->OnPointerUp(pointer.Data);
    // Cleared so that the release does not send this view a second OnPointerUp. A view that both
    // took the press and drags keeps it, and gets OnPointerUp before OnEndDrag.
    if (pointer.DragTarget.Get() != pointer.PressTarget.Get())
        pointer.PressTarget = {};
}

void EventSystem::Up(Pointer& pointer, const Input::PointerEvent& event)
{
    const Core::Vector2 position = _canvas.ScreenToCanvas(event.Position);
    pointer.Data.Delta = position - pointer.Data.Position;
    pointer.Data.Position = position;
    const int id = pointer.Id;
    // Handlers may reach this event system again; work on a copy.
    Pointer ended = pointer;
    // From here the pointer parameter no longer refers to this press.
    Release(id);
    if (IsLive(ended.PressTarget))
        ended.PressTarget.Get()->OnPointerUp(ended.Data);
    if (!ended.Data.Dragging)
        Click(ended);
    else if (IsLive(ended.DragTarget))
        ended.DragTarget.Get()->OnEndDrag(ended.Data);
}

void EventSystem::Click(Pointer& pointer)
{
    View* current = _canvas.Raycast(pointer.Data.Position);
    if (!current)
        return;
    // Climbs from the pressed view to the first one that also contains the view now under the
    // pointer. Pressing a button's icon and releasing on its background skips the icon and clicks
    // the button. The ref is checked on each step because a click handler may destroy the view.
    for (View* v = pointer.PressHit.Get(); v && IsLive(pointer.PressHit); v = v->Parent()) {
        // Only views the pointer is still over may click.
        if (v != current && !v->IsAncestorOf(*current))
            continue;
        if (!v->IsInteractableInHierarchy() || v->OnPointerClick(pointer.Data))
            return;
    }
}

// Ends a press with the same up and end-drag calls as a release, but never a click.
void EventSystem::Cancel(Pointer& pointer)
{
    Pointer ended = pointer;
    Release(ended.Id);
    if (ended.World) {
        // Reached when a new press replaces a lost one. Moves of world pointers are not recorded,
        // so the press position is the one reported.
        if (_worldReceiver)
            _worldReceiver({ Input::PointerEvent::Phase::Cancel, ended.Id, ended.PressPixels });
        return;
    }
    if (IsLive(ended.PressTarget))
        ended.PressTarget.Get()->OnPointerUp(ended.Data);
    if (ended.Data.Dragging && IsLive(ended.DragTarget))
        ended.DragTarget.Get()->OnEndDrag(ended.Data);
}

} // namespace Platform::Ui
