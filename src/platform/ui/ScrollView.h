#pragma once

#include "platform/rx/Subject.h"
#include "platform/ui/ScrollViewPhysics.h"
#include "platform/ui/View.h"

#include <string>

namespace Platform::Ui {

// A viewport that scrolls its Content along one axis: drag with inertia, an elastic overscroll that
// springs back, and the mouse wheel. The view clips its children and takes presses on its empty
// area. A drag that starts mostly across the axis is left to an enclosing scroll view.
class ScrollView : public View {
public:
    enum class Axis { Vertical, Horizontal };

    explicit ScrollView(Axis axis = Axis::Vertical, std::string name = "ScrollView");

    Axis ScrollAxis() const { return _axis; }
    // Child that holds what scrolls. Vertical: stretched across, top-anchored, its height is the content
    // size. Horizontal: stretched down, left-anchored, its width is the content size.
    View& Content() { return _content; }
    const View& Content() const { return _content; }

    // Distance scrolled from the content's start (top or left), canvas units; 0..ScrollRange() at rest.
    float ScrollPosition() const { return _physics.Position(); }
    // Moves at once (clamped) and stops any motion.
    void SetScrollPosition(float position);
    float ScrollRange() const;
    // 0 at the content's start, 1 at its end; 0 when everything fits.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float value);
    // The scroll position after each change (drag, inertia, spring-back, wheel, jumps).
    Rx::Observable<float> OnScrolled() const { return _onScrolled.AsObservable(); }

    float DecelerationRate = 0.135f; // share of the speed left after one second
    float Elasticity = 0.1f; // seconds an overscroll takes to spring back
    bool Inertia = true;
    float WheelStep = 48; // canvas units per wheel notch

    bool IsDragging() const { return _physics.IsDragging(); }
    bool IsMoving() const { return _physics.IsMoving(); }

    bool OnBeginDrag(const PointerEventData& data) override;
    bool OnDrag(const PointerEventData& data) override;
    bool OnEndDrag(const PointerEventData& data) override;
    bool OnScroll(Core::Vector2 position, float delta) override;
    void Update(double deltaSeconds) override;

protected:
    float ViewportExtent() const;
    float ContentExtent() const;
    void SetContentExtent(float extent);
    // Drives the position from an animation: no clamping, the motion is left as it is.
    void SetAnimatedPosition(float position);
    // The shown part of the content moved; runs before OnScrolled publishes.
    virtual void ScrollPositionChanged() { }
    // The user took over (a drag or the wheel): animations of the position end here.
    virtual void UserScrollStarted() { }

private:
    void UpdateBounds();
    // Applies the position to the content when it changed, then notifies.
    void Moved();

    Axis _axis;
    View& _content;
    ScrollViewPhysics _physics;
    float _appliedPosition = 0;
    Rx::Subject<float> _onScrolled;
};

} // namespace Platform::Ui
