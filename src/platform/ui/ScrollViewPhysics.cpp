/*
 * Turns finger travel and frame time into a scroll position. While a drag is held, Drag places the
 * content from the accumulated travel and Step only measures its speed; after EndDrag, Step moves
 * the content by itself, with the spring when it lies out of bounds and with decaying speed
 * otherwise. `_velocity` is shared by these modes, so the speed measured during the drag feeds the
 * glide or the spring that follows.
 */
#include "platform/ui/ScrollViewPhysics.h"

#include <algorithm>
#include <cmath>

namespace Platform::Ui {

namespace {

// Below this speed (units per second) free motion stops.
constexpr float StopSpeed = 1.f;
// Closer than this to its bound, a spring-back ends exactly on it.
constexpr float SettleDistance = 0.01f;

// Critically damped spring towards target (the usual smooth-damp integration); `velocity` is its state.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step has crossed the target from the side it started on; ending there keeps
    // the spring from swinging out on the other side.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

} // namespace

void ScrollViewPhysics::SetBounds(float limit, float viewportSize)
{
    // The position is left alone: if a smaller limit puts it out of bounds, it becomes an
    // overshoot that Step springs back.
    _limit = std::max(0.f, limit);
    _viewportSize = std::max(0.f, viewportSize);
}

void ScrollViewPhysics::SetPosition(float position)
{
    _position = std::clamp(position, 0.f, _limit);
    // Otherwise the next Step of a held drag would read the jump as finger speed.
    _positionAtLastStep = _position;
    _velocity = 0;
    if (_dragging) {
        _dragStart = _position;
        _dragTravel = 0;
    }
}

float ScrollViewPhysics::Overshoot() const
{
    if (_position < 0)
        return _position;
    if (_position > _limit)
        return _position - _limit;
    return 0;
}

float ScrollViewPhysics::RubberBand(float overStretch) const
{
    if (_viewportSize <= 0)
        return 0;
    // The stretch grows ever slower and stays below the viewport size: with a viewport of 100, a
    // pull of 100 shows as 35.5 and one of 200 as 52.4.
    const float stretched = (1.f - 1.f / (std::abs(overStretch) * 0.55f / _viewportSize + 1.f)) * _viewportSize;
    return std::copysign(stretched, overStretch);
}

void ScrollViewPhysics::BeginDrag()
{
    _dragging = true;
    _velocity = 0;
    // An overscroll caught mid spring-back continues from its unstretched equivalent.
    _dragStart = std::clamp(_position, 0.f, _limit);
    _dragTravel = _position - _dragStart;
    _positionAtLastStep = _position;
}

void ScrollViewPhysics::Drag(float delta)
{
    if (!_dragging)
        return;
    _dragTravel += delta;
    const float free = _dragStart + _dragTravel;
    if (free < 0)
        _position = RubberBand(free);
    else if (free > _limit)
        _position = _limit + RubberBand(free - _limit);
    else
        _position = free;
}

void ScrollViewPhysics::EndDrag()
{
    _dragging = false;
}

bool ScrollViewPhysics::Step(float deltaSeconds)
{
    const float before = _position;
    if (deltaSeconds <= 0)
        return false;
    if (_dragging) {
        // The release speed follows the finger, smoothed over a few frames.
        const float speed = (_position - _positionAtLastStep) / deltaSeconds;
        // At 60 frames per second each step closes a sixth of the gap; the cap keeps a long frame
        // from overshooting the measured speed.
        _velocity += (speed - _velocity) * std::min(1.f, deltaSeconds * 10.f);
        _positionAtLastStep = _position;
        return false;
    }
    const float overshoot = Overshoot();
    if (overshoot != 0) {
        const float bound = overshoot < 0 ? 0.f : _limit;
        _position = SmoothDamp(_position, bound, _velocity, Elasticity, deltaSeconds);
        if (std::abs(_position - bound) < SettleDistance) {
            _position = bound;
            _velocity = 0;
        }
    } else if (_velocity != 0) {
        if (Inertia) {
            // The power makes the decay independent of the frame rate: at a rate of 0.135, two
            // steps of half a second multiply the speed by 0.367 each, the same as one step of a
            // second.
            _velocity *= std::pow(DecelerationRate, deltaSeconds);
            if (std::abs(_velocity) < StopSpeed)
                _velocity = 0;
            // This may carry the position past a bound; the next Step then hands the remaining
            // speed to the spring.
            _position += _velocity * deltaSeconds;
        } else {
            _velocity = 0;
        }
    }
    _positionAtLastStep = _position;
    return _position != before;
}

} // namespace Platform::Ui
