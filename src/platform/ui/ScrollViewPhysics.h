#pragma once

namespace Platform::Ui {

// Motion of a scroll view along its axis. Position is the distance scrolled from the start of the
// content (0 shows the start); at rest it lies in 0..Limit(). A drag past either end is rubber-banded
// and springs back on release; a release inside keeps moving with decaying speed.
class ScrollViewPhysics {
public:
    // Seconds the spring takes to pull an overscroll back.
    float Elasticity = 0.1f;
    // Share of the speed left after one second of free motion.
    float DecelerationRate = 0.135f;
    bool Inertia = true;

    // `limit`: content size minus viewport size (negative counts as 0); `viewportSize` scales the rubber band.
    void SetBounds(float limit, float viewportSize);
    float Limit() const { return _limit; }

    float Position() const { return _position; }
    float Velocity() const { return _velocity; }
    // Moves at once and stops any motion; clamped to the bounds.
    void SetPosition(float position);
    // Moves at once without clamping or stopping (an animation drives the position).
    void SetAnimatedPosition(float position) { _position = position; }
    void Stop() { _velocity = 0; }

    void BeginDrag();
    // Finger travel along the axis since the last call, in position units (positive scrolls toward the end).
    void Drag(float delta);
    void EndDrag();
    bool IsDragging() const { return _dragging; }

    // Moves by one frame; true when the position changed.
    bool Step(float deltaSeconds);
    // Moving on its own, or held out of bounds.
    bool IsMoving() const { return _dragging || _velocity != 0 || Overshoot() != 0; }

    // How far the position lies beyond the nearer bound (negative before the start).
    float Overshoot() const;

private:
    float RubberBand(float overStretch) const;

    float _limit = 0;
    float _viewportSize = 0;
    float _position = 0;
    float _velocity = 0;
    bool _dragging = false;
    float _dragStart = 0;
    float _dragTravel = 0;
    float _positionAtLastStep = 0;
};

} // namespace Platform::Ui
