#pragma once

#include "platform/camera/OrthographicCamera.h"
#include "platform/input/KeyCommand.h"
#include "platform/input/PointerEvent.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Subscription.h"

#include <map>

namespace Platform::Camera {

// Touch and mouse control of an orthographic camera: one-finger drag panning (switchable), two-finger
// pinch zoom about the fingers' midpoint (which also pans with it), wheel and trackpad-pinch zoom about
// the pointer, and scroll momentum after a pan. The camera's visible rect is kept inside the boundary
// corners, centred on an axis where it is larger than them, and its size between the zoom limits.
//
// It also decides which finger gestures belong to the picture under the camera (PicturePointer):
// the first finger's press, its drags once past the drag threshold, and its release. A drag is a
// picture drag and, while one-finger panning is on, also a pan, so a pan is never taken for a tap.
// A second finger cancels the picture's gesture (Cancel) and starts a pinch; the picture hears nothing
// more until every finger is up. A press the system cancels ends as a drag (Move, Up), never as a tap.
// The picture stream runs whether or not camera input is enabled: the flag only stops the camera moving.
//
// Main thread only; momentum runs on the frame clock.
class PanZoomCamera {
public:
    PanZoomCamera(OrthographicCamera& camera, Rx::IFrameScheduler& frames);
    PanZoomCamera(const PanZoomCamera&) = delete;
    PanZoomCamera& operator=(const PanZoomCamera&) = delete;

    OrthographicCamera& Camera() const { return _camera; }

    // World-unit corners the visible rect stays inside. Both are set at once, so the camera is never
    // clamped against half-changed limits; setting them re-clamps it.
    Core::Vector2 BoundaryMin() const { return _boundaryMin; }
    Core::Vector2 BoundaryMax() const { return _boundaryMax; }
    void SetBoundary(Core::Vector2 minimum, Core::Vector2 maximum);

    // Smallest and largest orthographic size (most zoomed in, most zoomed out).
    float CamZoomMin() const { return _camZoomMin; }
    void SetCamZoomMin(float size) { _camZoomMin = size; }
    float CamZoomMax() const { return _camZoomMax; }
    void SetCamZoomMax(float size) { _camZoomMax = size; }

    bool OneFingerDragEnabled() const { return _oneFingerDrag; }
    void SetOneFingerDragEnabled(bool enabled) { _oneFingerDrag = enabled; }
    bool InputEnabled() const { return _inputEnabled; }
    // Turning input off ends a running pan or pinch and stops the momentum.
    void SetInputEnabled(bool enabled);

    // World units per second of the momentum after a pan.
    Core::Vector2 ScrollVelocity() const { return _velocity; }
    void StopScrolling() { _velocity = { 0, 0 }; }
    bool IsScrolling() const { return _velocity.x != 0 || _velocity.y != 0; }

    // Screen pixels a finger must move before its gesture counts as a drag.
    float DragThreshold = 10;
    // Momentum velocity is multiplied by this each second.
    float ScrollDecelerationRate = 0.135f;
    // Momentum stops below this speed, in visible heights per second.
    float ScrollStopSpeed = 0.01f;
    // One wheel step zooms by this factor.
    float WheelZoomFactor = 1.1f;

    void Process(const Input::PointerEvent& event);
    void Process(const Input::WheelEvent& event);
    void Process(const Input::PinchEvent& event);
    // Zoom, pan and fit from the keyboard; other commands are not the camera's.
    void Process(Input::KeyCommand command);

    // The picture's share of the finger gestures (see above), positions in screen pixels.
    Rx::Observable<Input::PointerEvent> PicturePointer() const { return _picturePointer.AsObservable(); }
    int TouchCount() const { return static_cast<int>(_fingers.size()); }

    // Sets the orthographic size (within the zoom limits) keeping the world point under `screenPoint` fixed.
    void ZoomAbout(Core::Vector2 screenPoint, float size);
    // Share of the visible size one arrow key press pans.
    float KeyPanStep = 0.1f;

    // Moves the camera back inside the boundary.
    void ClampToBounds();

private:
    enum class Gesture { None, Press, Drag, Pinch, Done };

    void OnDown(const Input::PointerEvent& event);
    void OnMove(const Input::PointerEvent& event);
    void OnUp(const Input::PointerEvent& event);
    void StartPinch();
    void UpdatePinch(Core::Vector2 oldA, Core::Vector2 oldB, Core::Vector2 newA, Core::Vector2 newB);
    void PanBy(Core::Vector2 fromScreen, Core::Vector2 toScreen);
    void Emit(Input::PointerEvent::Phase phase, Core::Vector2 position);
    void OnFrame();
    float ClampSize(float size) const;

    OrthographicCamera& _camera;
    Rx::IFrameScheduler& _frames;
    Core::Vector2 _boundaryMin { -10, -10 };
    Core::Vector2 _boundaryMax { 10, 10 };
    float _camZoomMin = 1;
    float _camZoomMax = 10;
    bool _oneFingerDrag = true;
    bool _inputEnabled = true;

    std::map<int, Core::Vector2> _fingers; // pointer id -> last position
    Gesture _gesture = Gesture::None;
    int _pictureFinger = 0;
    Core::Vector2 _pressPosition;
    bool _panning = false;
    int _pinchA = 0, _pinchB = 0;

    Core::Vector2 _velocity { 0, 0 };
    Core::Vector2 _frameDisplacement { 0, 0 }; // world movement by panning since the last frame
    Rx::Subject<Input::PointerEvent> _picturePointer;
    Rx::Subscription _frameSubscription;
};

} // namespace Platform::Camera
