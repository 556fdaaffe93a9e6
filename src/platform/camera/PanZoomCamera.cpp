/*
 * Turns pointer, wheel, pinch and key input into moves of a shared camera, and passes the first
 * finger's gesture on as a stream. Finger events drive a small state machine: Press becomes Drag
 * past the threshold, a second finger makes it Pinch, and Done covers touches that the stream no
 * longer hears about. Panning records its movement per frame; the frame callback turns that into a
 * velocity and lets it glide once no finger is down. Camera moves made here end with a clamp to
 * the boundary.
 */
#include "platform/camera/PanZoomCamera.h"

#include <algorithm>
#include <cmath>

namespace Platform::Camera {

using Input::PointerEvent;
using Phase = Input::PointerEvent::Phase;

namespace {

// The camera's centre on one axis: inside [low + half, high - half], or the middle when the view is wider.
float ClampAxis(float position, float low, float high, float half)
{
    // With limits -10 and 10, a half extent of 4 allows centres from -6 to 6; a half extent of 12
    // gives from = 2 and to = -2, so the centre is 0.
    const float from = low + half, to = high - half;
    if (from > to)
        return (low + high) * 0.5f;
    return std::min(std::max(position, from), to);
}

// Fingers closer than this give no usable pinch ratio.
constexpr float MinimumPinchDistance = 1.f;

} // namespace

PanZoomCamera::PanZoomCamera(OrthographicCamera& camera, Rx::IFrameScheduler& frames)
    : _camera(camera)
    , _frames(frames)
{
    _frameSubscription = _frames.EveryUpdate([this] { OnFrame(); });
}

void PanZoomCamera::SetBoundary(Core::Vector2 minimum, Core::Vector2 maximum)
{
    _boundaryMin = minimum;
    _boundaryMax = maximum;
    ClampToBounds();
}

void PanZoomCamera::SetInputEnabled(bool enabled)
{
    _inputEnabled = enabled;
    if (enabled)
        return;
    _panning = false;
    StopScrolling();
    // Fingers still down after this no longer zoom when input is turned back on. Press and Drag
    // stay as they are, so the picture still gets its Move and Up.
    if (_gesture == Gesture::Pinch)
        _gesture = Gesture::Done;
}

void PanZoomCamera::Process(const PointerEvent& event)
{
    switch (event.Kind) {
    case Phase::Down:
        OnDown(event);
        break;
    case Phase::Move:
        OnMove(event);
        break;
    case Phase::Up:
    case Phase::Cancel:
        OnUp(event);
        break;
    }
}

void PanZoomCamera::Process(const Input::WheelEvent& event)
{
    if (!_inputEnabled)
        return;
    // A positive delta zooms in: from size 5, one step gives about 4.55, and a delta of -1 gives
    // 5.5.
    ZoomAbout(event.Position, _camera.OrthographicSize() / std::pow(WheelZoomFactor, event.Delta));
}

void PanZoomCamera::Process(const Input::PinchEvent& event)
{
    // Written as a negated comparison so that a NaN scale is rejected along with zero and negative
    // ones.
    if (!_inputEnabled || !(event.Scale > 0.f))
        return;
    ZoomAbout(event.Center, _camera.OrthographicSize() / event.Scale);
}

void PanZoomCamera::Process(Input::KeyCommand command)
{
    using Input::KeyCommand;
    if (!_inputEnabled)
        return;
    const Core::Vector2 center { _camera.ScreenWidth() * 0.5f, _camera.ScreenHeight() * 0.5f };
    // Key pans are expressed as a drag from the screen centre; on a 1080 pixel wide screen a step
    // is 108 pixels.
    const Core::Vector2 step { _camera.ScreenWidth() * KeyPanStep, _camera.ScreenHeight() * KeyPanStep };
    switch (command) {
    case KeyCommand::ZoomIn:
        ZoomAbout(center, _camera.OrthographicSize() / WheelZoomFactor);
        break;
    case KeyCommand::ZoomOut:
        ZoomAbout(center, _camera.OrthographicSize() * WheelZoomFactor);
        break;
    // Screen y grows downwards: the view moves the way the arrow points.
    case KeyCommand::PanLeft:
        PanBy(center, { center.x + step.x, center.y });
        break;
    case KeyCommand::PanRight:
        PanBy(center, { center.x - step.x, center.y });
        break;
    case KeyCommand::PanUp:
        PanBy(center, { center.x, center.y + step.y });
        break;
    case KeyCommand::PanDown:
        PanBy(center, { center.x, center.y - step.y });
        break;
    case KeyCommand::FitPicture:
        StopScrolling();
        _camera.SetOrthographicSize(_camZoomMax);
        _camera.SetPosition((_boundaryMin + _boundaryMax) * 0.5f);
        ClampToBounds();
        break;
    default:
        break;
    }
}

void PanZoomCamera::OnDown(const PointerEvent& event)
{
    _fingers[event.PointerId] = event.Position;
    // Read before StopScrolling, which zeroes the velocity that IsScrolling tests.
    if (_fingers.size() == 1) {
        // A touch catches a camera still gliding: it only stops it (and may pan on), it is no tap.
        const bool caught = IsScrolling();
        StopScrolling();
        if (caught) {
            _gesture = Gesture::Done;
            _panning = _oneFingerDrag && _inputEnabled;
            _frameDisplacement = { 0, 0 };
            return;
        }
        _gesture = Gesture::Press;
        _pictureFinger = event.PointerId;
        _pressPosition = event.Position;
        _panning = false;
        // Key pans also add to the displacement, so it is cleared here to keep earlier movement
        // out of this touch's velocity.
        _frameDisplacement = { 0, 0 };
        Emit(Phase::Down, event.Position);
        return;
    }
    // Only an open picture gesture is cancelled; a further finger during Pinch or Done emits
    // nothing.
    if (_gesture == Gesture::Press || _gesture == Gesture::Drag)
        Emit(Phase::Cancel, _fingers[_pictureFinger]);
    StartPinch();
}

void PanZoomCamera::OnMove(const PointerEvent& event)
{
    const auto finger = _fingers.find(event.PointerId);
    if (finger == _fingers.end())
        return;
    const Core::Vector2 previous = finger->second;
    finger->second = event.Position;
    switch (_gesture) {
    case Gesture::Press:
        // The distance is measured from the press, not from the last move, so slow movement adds
        // up: 6 pixels and then 4 more the same way reach the default threshold of 10.
        if (event.PointerId != _pictureFinger || (event.Position - _pressPosition).Length() < DragThreshold)
            return;
        _gesture = Gesture::Drag;
        _panning = _oneFingerDrag && _inputEnabled;
        Emit(Phase::Move, event.Position);
        // The world point pressed stays under the finger from here on.
        if (_panning)
            PanBy(_pressPosition, event.Position);
        return;
    case Gesture::Drag:
        if (event.PointerId != _pictureFinger)
            return;
        Emit(Phase::Move, event.Position);
        if (_panning)
            PanBy(previous, event.Position);
        return;
    case Gesture::Pinch:
        // Events bring one finger at a time, so the other finger's stored position serves as both
        // old and new. A third finger only has its position kept.
        if (event.PointerId == _pinchA)
            UpdatePinch(previous, _fingers[_pinchB], event.Position, _fingers[_pinchB]);
        else if (event.PointerId == _pinchB)
            UpdatePinch(_fingers[_pinchA], previous, _fingers[_pinchA], event.Position);
        return;
    case Gesture::Done:
        if (_panning)
            PanBy(previous, event.Position);
        return;
    case Gesture::None:
        return;
    }
}

void PanZoomCamera::OnUp(const PointerEvent& event)
{
    if (_fingers.erase(event.PointerId) == 0)
        return;
    const bool pictureGesture = _gesture == Gesture::Press || _gesture == Gesture::Drag;
    if (pictureGesture && event.PointerId == _pictureFinger) {
        // A press the system cancelled is never a tap: it ends as a drag.
        if (event.Kind == Phase::Cancel)
            Emit(Phase::Move, event.Position);
        Emit(Phase::Up, event.Position);
    }
    if (_fingers.empty()) {
        // The velocity of a pan carries on as momentum.
        _gesture = Gesture::None;
        _panning = false;
        return;
    }
    if (_gesture == Gesture::Pinch) {
        if (_fingers.size() >= 2) {
            // Picks a new pair from the fingers left. Their stored positions are current, so the
            // view does not jump.
            StartPinch();
            return;
        }
        // The finger left after a pinch pans on its own when panning is on.
        _gesture = Gesture::Done;
        _panning = _oneFingerDrag && _inputEnabled;
        _velocity = { 0, 0 };
        _frameDisplacement = { 0, 0 };
    }
}

// Needs at least two fingers down, as std::next would otherwise reach the end of the map. The map
// is ordered by id, so the two lowest ids form the pair.
void PanZoomCamera::StartPinch()
{
    _gesture = Gesture::Pinch;
    _panning = false;
    _velocity = { 0, 0 };
    auto it = _fingers.begin();
    _pinchA = it->first;
    _pinchB = std::next(it)->first;
}

void PanZoomCamera::UpdatePinch(Core::Vector2 oldA, Core::Vector2 oldB, Core::Vector2 newA, Core::Vector2 newB)
{
    if (!_inputEnabled)
        return;
    const Core::Vector2 oldCenter = (oldA + oldB) * 0.5f;
    const Core::Vector2 newCenter = (newA + newB) * 0.5f;
    const float oldDistance = (oldA - oldB).Length();
    const float newDistance = (newA - newB).Length();
    // Taken before the size changes; the same midpoint is converted again afterwards and the
    // difference moves the camera. A finger distance growing from 100 to 200 pixels halves the
    // size, within the limits.
    const Core::Vector2 anchor = _camera.ScreenToWorld(oldCenter);
    if (oldDistance >= MinimumPinchDistance && newDistance >= MinimumPinchDistance)
        _camera.SetOrthographicSize(ClampSize(_camera.OrthographicSize() * oldDistance / newDistance));
    // The world point that was under the fingers' midpoint follows the midpoint.
    _camera.SetPosition(_camera.Position() + (anchor - _camera.ScreenToWorld(newCenter)));
    ClampToBounds();
}

void PanZoomCamera::PanBy(Core::Vector2 fromScreen, Core::Vector2 toScreen)
{
    const Core::Vector2 before = _camera.Position();
    _camera.SetPosition(before + (_camera.ScreenToWorld(fromScreen) - _camera.ScreenToWorld(toScreen)));
    ClampToBounds();
    // Measured after the clamp, so dragging against the boundary builds up no momentum on that
    // axis.
    _frameDisplacement = _frameDisplacement + (_camera.Position() - before);
}

void PanZoomCamera::ZoomAbout(Core::Vector2 screenPoint, float size)
{
    // The anchor has to be read at the old size. Near the boundary the final clamp wins, and the
    // point may then shift on screen.
    const Core::Vector2 anchor = _camera.ScreenToWorld(screenPoint);
    _camera.SetOrthographicSize(ClampSize(size));
    _camera.SetPosition(_camera.Position() + (anchor - _camera.ScreenToWorld(screenPoint)));
    ClampToBounds();
}

void PanZoomCamera::ClampToBounds()
{
    const Core::Vector2 half = _camera.HalfExtents();
    const Core::Vector2 position = _camera.Position();
    _camera.SetPosition({ ClampAxis(position.x, _boundaryMin.x, _boundaryMax.x, half.x),
        ClampAxis(position.y, _boundaryMin.y, _boundaryMax.y, half.y) });
}

float PanZoomCamera::ClampSize(float size) const
{
    // The lower limit is applied last, so it wins if the two limits ever cross.
    return std::max(std::min(size, _camZoomMax), _camZoomMin);
}

void PanZoomCamera::Emit(Phase phase, Core::Vector2 position)
{
    _picturePointer.OnNext(PointerEvent { phase, _pictureFinger, position });
}

void PanZoomCamera::OnFrame()
{
    const double dt = _frames.DeltaTime();
    // The velocity is a division by dt, so a frame without elapsed time is skipped and its
    // displacement waits for the next one.
    if (!(dt > 0.0))
        return;
    if (_panning) {
        // The drag's velocity, smoothed over the last frames.
        const Core::Vector2 current = _frameDisplacement * static_cast<float>(1.0 / dt);
        // At 60 frames per second the blend is about 0.17; from 0.1 seconds on, the new value
        // replaces the old one. Frames without movement pull the velocity towards zero, so a
        // finger held still before release leaves little glide.
        const float blend = std::min(1.f, static_cast<float>(dt) * 10.f);
        _velocity = _velocity + (current - _velocity) * blend;
        _frameDisplacement = { 0, 0 };
        return;
    }
    if (!IsScrolling() || !_fingers.empty())
        return;
    const Core::Vector2 wanted = _camera.Position() + _velocity * static_cast<float>(dt);
    _camera.SetPosition(wanted);
    ClampToBounds();
    // ClampAxis returns an in-range position unchanged, so an exact comparison detects a clamped
    // axis. The other axis keeps gliding along the edge.
    const Core::Vector2 reached = _camera.Position();
    // Momentum ends on an axis at the boundary.
    if (reached.x != wanted.x)
        _velocity.x = 0;
    if (reached.y != wanted.y)
        _velocity.y = 0;
    // Raising the rate to dt makes the decay independent of frame rate: two half-second frames
    // slow it as much as one full second.
    _velocity = _velocity * std::pow(ScrollDecelerationRate, static_cast<float>(dt));
    // Twice the size is the visible height, so at size 5 the glide stops below 0.1 units per
    // second.
    if (_velocity.Length() < ScrollStopSpeed * 2.f * _camera.OrthographicSize())
        StopScrolling();
}

} // namespace Platform::Camera
