/*
 * Moves the content child along one axis as drags, the wheel, animations and the physics step
 * change the position. The position lives in _physics; each path changes it there and then calls
 * Moved, which shifts the content and notifies. Bounds depend on the sizes of view and content, so
 * they are refreshed before a drag begins, before a direct set and on each Update.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace Platform::Ui {

ScrollView::ScrollView(Axis axis, std::string name)
    : View(std::move(name))
    , _axis(axis)
    , _content(AddChild<View>("Content"))
{
    RaycastTarget = true;
    ClipChildren = true;
    // The content is pinned to the start edge and stretched across the axis; its extent along the
    // axis stays 0 until SetContentExtent.
    auto& t = _content.Transform;
    if (_axis == Axis::Vertical) {
        t.AnchorMin = { 0, 1 };
        t.AnchorMax = { 1, 1 };
        t.Pivot = { 0.5f, 1 };
        t.SizeDelta = { 0, 0 };
    } else {
        t.AnchorMin = { 0, 0 };
        t.AnchorMax = { 0, 1 };
        t.Pivot = { 0, 0.5f };
        t.SizeDelta = { 0, 0 };
    }
    t.AnchoredPosition = { 0, 0 };
}

float ScrollView::ViewportExtent() const
{
    return _axis == Axis::Vertical ? Size().y : Size().x;
}

float ScrollView::ContentExtent() const
{
    return _axis == Axis::Vertical ? _content.Size().y : _content.Size().x;
}

void ScrollView::SetContentExtent(float extent)
{
    if (_axis == Axis::Vertical)
        _content.Transform.SizeDelta.y = extent;
    else
        _content.Transform.SizeDelta.x = extent;
    UpdateBounds();
}

void ScrollView::UpdateBounds()
{
    const float viewport = ViewportExtent();
    _physics.SetBounds(ContentExtent() - viewport, viewport);
}

float ScrollView::ScrollRange() const
{
    return std::max(0.f, ContentExtent() - ViewportExtent());
}

void ScrollView::SetScrollPosition(float position)
{
    // Content or viewport may have been resized since the last Update, and the position has to be
    // limited by the current sizes.
    UpdateBounds();
    _physics.SetPosition(position);
    Moved();
}

void ScrollView::SetAnimatedPosition(float position)
{
    _physics.SetAnimatedPosition(position);
    Moved();
}

float ScrollView::NormalizedPosition() const
{
    const float range = ScrollRange();
    // The range is 0 when the content fits, so this also avoids dividing by zero.
    return range > 0 ? std::clamp(ScrollPosition() / range, 0.f, 1.f) : 0.f;
}

void ScrollView::SetNormalizedPosition(float value)
{
    SetScrollPosition(std::clamp(value, 0.f, 1.f) * ScrollRange());
}

bool ScrollView::OnBeginDrag(const PointerEventData& data)
{
    const Core::Vector2 travel = data.Position - data.PressPosition;
    const float along = _axis == Axis::Vertical ? travel.y : travel.x;
    const float across = _axis == Axis::Vertical ? travel.x : travel.y;
    // In a vertical view a travel of (8, 3) is refused and (3, 8) accepted; a tie is accepted.
    // Refusing comes before anything changes, so a running animation goes on.
    if (std::abs(across) > std::abs(along))
        return false;
    UserScrollStarted();
    UpdateBounds();
    _physics.BeginDrag();
    return true;
}

bool ScrollView::OnDrag(const PointerEventData& data)
{
    if (!_physics.IsDragging())
        return false;
    // Finger travel in the content's own units, so a scaled view still tracks the finger.
    const Core::Vector2 scale = WorldScale();
    // The position grows as the finger moves up or left, hence the minus for x. At scale 2, 10
    // units up scroll by 5.
    const float delta = _axis == Axis::Vertical ? data.Delta.y / scale.y : -data.Delta.x / scale.x;
    _physics.Drag(delta);
    Moved();
    return true;
}

bool ScrollView::OnEndDrag(const PointerEventData&)
{
    _physics.EndDrag();
    return true;
}

bool ScrollView::OnScroll(Core::Vector2, float delta)
{
    // Content that fits leaves the wheel event unhandled.
    if (ScrollRange() <= 0)
        return false;
    UserScrollStarted();
    // Wheel up (positive) goes back towards the start.
    SetScrollPosition(ScrollPosition() - delta * WheelStep);
    return true;
}

void ScrollView::Update(double deltaSeconds)
{
    // The settings are public fields, so they are copied before each step for changes to take
    // effect.
    _physics.DecelerationRate = DecelerationRate;
    _physics.Elasticity = Elasticity;
    _physics.Inertia = Inertia;
    UpdateBounds();
    if (_physics.Step(static_cast<float>(deltaSeconds)))
        Moved();
}

void ScrollView::Moved()
{
    const float position = _physics.Position();
    // Setting the same position again notifies nobody; callers that need a refresh anyway must ask
    // for it themselves.
    if (position == _appliedPosition)
        return;
    // Stored before the callbacks, so a nested call with the same position stops at the test
    // above.
    _appliedPosition = position;
    if (_axis == Axis::Vertical)
        _content.Transform.AnchoredPosition.y = position;
    else
        _content.Transform.AnchoredPosition.x = -position;
    MarkDirty();
    // Subclasses go first, so subscribers find, for example, a recycling list's cells already
    // matching the new position.
    ScrollPositionChanged();
    _onScrolled.OnNext(position);
}

} // namespace Platform::Ui
