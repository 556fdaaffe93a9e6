#pragma once

#include "platform/core/AppLifecycle.h"
#include "platform/input/KeyCommand.h"
#include "platform/input/PointerEvent.h"
#include "platform/rx/Subject.h"

#include <cstdint>
#include <map>
#include <variant>
#include <vector>

union SDL_Event;

namespace Platform::Input {

// Reads the window system's events once per frame and turns them into the app's signals:
// quit requests and focus/background changes go to the lifecycle; Escape and the Android back
// key become the hardware back button; the mouse, touch fingers, the wheel and trackpad pinches
// become pointer, wheel and pinch events in drawable pixels. Main thread only.
class EventPump {
public:
    explicit EventPump(Core::AppLifecycle& lifecycle);
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Delivers the injected events first, in order, then the window system's.
    void Poll();

    Rx::Observable<Rx::Unit> BackButton() const { return _backButton.AsObservable(); }
    Rx::Observable<PointerEvent> Pointer() const { return _pointer.AsObservable(); }
    Rx::Observable<WheelEvent> Wheel() const { return _wheel.AsObservable(); }
    Rx::Observable<PinchEvent> Pinch() const { return _pinch.AsObservable(); }
    Rx::Observable<KeyCommand> Keys() const { return _keys.AsObservable(); }
    // The window system lost what the window showed (uncovered, restored, moved back on screen).
    Rx::Observable<Rx::Unit> RepaintRequested() const { return _repaint.AsObservable(); }

    // Scripted input goes through the same path as the window's, in the next Poll().
    void Inject(const PointerEvent& event) { _injected.emplace_back(event); }
    void Inject(const WheelEvent& event) { _injected.emplace_back(event); }
    void Inject(const PinchEvent& event) { _injected.emplace_back(event); }
    void Inject(KeyCommand command) { _injected.emplace_back(command); }
    // The hardware back button, pressed once.
    void InjectBack() { _injected.emplace_back(BackPress {}); }

    // Fingers down now; a pressed mouse button counts as one. A finger being lifted still counts
    // while its Up (or Cancel) is delivered.
    int TouchCount() const { return static_cast<int>(_down.size()); }
    // Window points -> drawable pixels (high-density displays).
    void SetPointScale(float scale) { _pointScale = scale; }

private:
    struct BackPress { };
    using Injected = std::variant<PointerEvent, WheelEvent, PinchEvent, KeyCommand, BackPress>;

    void Handle(const SDL_Event& event);
    void HandleWindow(const SDL_Event& event);
    void HandleMouse(const SDL_Event& event);
    void HandleFinger(const SDL_Event& event);
    void HandleWheel(const SDL_Event& event);
    void HandleGesture(const SDL_Event& event);
    void Deliver(const Injected& event);
    void Deliver(const PointerEvent& event);
    // Pointers still down when the app loses focus or goes away never see their Up.
    void CancelAll();
    int FingerSlot(std::int64_t fingerId);
    Core::Vector2 MousePixels(int x, int y) const { return { x * _pointScale, y * _pointScale }; }

    Core::AppLifecycle& _lifecycle;
    Rx::Subject<Rx::Unit> _backButton;
    Rx::Subject<PointerEvent> _pointer;
    Rx::Subject<WheelEvent> _wheel;
    Rx::Subject<PinchEvent> _pinch;
    Rx::Subject<KeyCommand> _keys;
    Rx::Subject<Rx::Unit> _repaint;
    std::vector<Injected> _injected;
    std::map<int, Core::Vector2> _down; // pointer id -> last position
    std::map<std::int64_t, int> _fingerSlots; // SDL finger id -> small pointer id
    float _pointScale = 1;
    Rx::Subscription _pauseCancel;
    Rx::Subscription _focusCancel;
};

} // namespace Platform::Input
