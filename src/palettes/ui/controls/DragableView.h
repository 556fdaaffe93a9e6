#pragma once

#include "platform/rx/Subject.h"
#include "platform/ui/View.h"
#include "shell/ui/snap_list/IPointerState.h"

namespace Game::Src::Palettes::UI {

// Follows one finger (or the mouse) each frame while active and reports the vertical movement,
// screen pixels with up positive: per frame on OnDragMoved, the signed total on OnDragFinished. It
// does not test where the finger is: the sheets keep it active only while they are shown.
class DragableView : public Platform::Ui::View {
public:
    // A path longer than this, in pixels, makes the gesture a drag.
    static constexpr double DragPathPixels = 8;

    explicit DragableView(const Game::Src::UI::SnapReusableScrollList::IPointerState& pointer);

    bool IsDragging = false;
    Platform::Rx::Observable<float> OnDragMoved() const { return _onDragMoved.AsObservable(); }
    Platform::Rx::Observable<float> OnDragFinished() const { return _onDragFinished.AsObservable(); }

    void Update(double deltaSeconds) override;

private:
    void Begin(Platform::Core::Vector2 position);
    void Move(Platform::Core::Vector2 position);
    void Finish();
    void TrackTouches();
    void TrackMouse();

    const Game::Src::UI::SnapReusableScrollList::IPointerState& _pointer;
    int _trackedFingerId = -1;
    bool _mouseWasHeld = false;
    float _totalDelta = 0;
    double _totalDeltaXY = 0;
    Platform::Core::Vector2 _lastPosition;
    Platform::Rx::Subject<float> _onDragMoved;
    Platform::Rx::Subject<float> _onDragFinished;
};

} // namespace Game::Src::Palettes::UI
