/*
 * Drains injected events and then SDL's queue, sending each either to the app lifecycle or to a
 * stream that subscribers listen to. Mouse and finger input is first reduced to pointer events
 * with small ids and drawable pixels. A map of pressed pointers filters these, so a Move, Up or
 * Cancel gets through only after a Down. When the lifecycle reports a pause or lost focus, every
 * pressed pointer is cancelled, and what remains of those presses is ignored until a new Down.
 */
#include "platform/input/EventPump.h"

#include <SDL.h>
#include <algorithm>

namespace Platform::Input {
namespace {

// Ignoring repeats makes a held key count as one press. A repeated Escape then falls through to
// KeyCommandFor, which has no command for it.
bool IsBackKey(const SDL_KeyboardEvent& key)
{
    return !key.repeat && (key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_AC_BACK);
}

// Only screens the user touches directly give positions on the app's drawable; trackpads
// (indirect devices) point with the mouse and pinch through gestures instead.
bool IsDirectTouch(SDL_TouchID touchId)
{
    return touchId != SDL_MOUSE_TOUCHID && SDL_GetTouchDeviceType(touchId) == SDL_TOUCH_DEVICE_DIRECT;
}

// Falls back to the window of the current GL context when the event names none, and gives 0 x 0 if
// there is no window at all.
Core::Vector2 DrawableSize(Uint32 windowId)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window)
        window = SDL_GL_GetCurrentWindow();
    int width = 0, height = 0;
    if (window)
        SDL_GL_GetDrawableSize(window, &width, &height);
    return { static_cast<float>(width), static_cast<float>(height) };
}

} // namespace

// Both subscriptions are declared as the last members, so the pointer stream and the maps that
// CancelAll uses exist before either can fire.
EventPump::EventPump(Core::AppLifecycle& lifecycle)
    : _lifecycle(lifecycle)
    , _pauseCancel(lifecycle.Paused().Subscribe([this](const Rx::Unit&) { CancelAll(); }))
    , _focusCancel(lifecycle.FocusLost().Subscribe([this](const Rx::Unit&) { CancelAll(); }))
{
}

void EventPump::Poll()
{
    // The list is taken out first: an event that a subscriber injects during delivery waits for
    // the next Poll instead of growing the vector being walked.
    auto injected = std::move(_injected);
    _injected.clear();
    for (const auto& event : injected)
        Deliver(event);

    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event);
}

void EventPump::Handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        _lifecycle.Quit();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        _lifecycle.SetPaused(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        _lifecycle.SetPaused(false);
        break;
    case SDL_WINDOWEVENT:
        HandleWindow(event);
        break;
    case SDL_KEYDOWN:
        // The back keys are tested before commands. Repeats of other keys do pass, so holding an
        // arrow keeps panning.
        if (IsBackKey(event.key))
            _backButton.OnNext(Rx::Unit {});
        else if (auto command = KeyCommandFor(event.key.keysym.sym, event.key.keysym.mod))
            _keys.OnNext(*command);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        HandleMouse(event);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        HandleFinger(event);
        break;
    case SDL_MOUSEWHEEL:
        HandleWheel(event);
        break;
    case SDL_MULTIGESTURE:
        HandleGesture(event);
        break;
    default:
        break;
    }
}

void EventPump::HandleWindow(const SDL_Event& event)
{
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        _lifecycle.SetFocus(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        _lifecycle.SetFocus(false);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        _lifecycle.SetPaused(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        _lifecycle.SetPaused(false);
        _repaint.OnNext(Rx::Unit {});
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MOVED:
        _repaint.OnNext(Rx::Unit {});
        break;
    default:
        break;
    }
}

void EventPump::HandleMouse(const SDL_Event& event)
{
    constexpr int mouseId = -1;
    if (event.type == SDL_MOUSEMOTION) {
        // Touch screens report their fingers themselves; the mouse copy SDL makes is dropped.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !_down.contains(mouseId))
            return;
        Deliver(PointerEvent { PointerEvent::Phase::Move, mouseId, MousePixels(event.motion.x, event.motion.y) });
        return;
    }
    const auto& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT)
        return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // Equal values mean nothing changes. After CancelAll has emptied _down, for example, the real
    // release arrives with both sides false and is dropped, so subscribers don't get an Up after
    // their Cancel.
    if (down == _down.contains(mouseId))
        return; // a press we never saw begin, or a second press without release
    Deliver(PointerEvent {
        down ? PointerEvent::Phase::Down : PointerEvent::Phase::Up, mouseId, MousePixels(button.x, button.y) });
}

void EventPump::HandleFinger(const SDL_Event& event)
{
    const auto& finger = event.tfinger;
    if (!IsDirectTouch(finger.touchId))
        return;
    // SDL gives finger positions as fractions of the window: x = 0.5 on a drawable 1920 wide
    // becomes pixel 960.
    const Core::Vector2 size = DrawableSize(finger.windowID);
    const Core::Vector2 position { finger.x * size.x, finger.y * size.y };
    if (event.type == SDL_FINGERDOWN) {
        if (_fingerSlots.contains(finger.fingerId))
            return;
        Deliver(PointerEvent { PointerEvent::Phase::Down, FingerSlot(finger.fingerId), position });
        return;
    }
    auto slot = _fingerSlots.find(finger.fingerId);
    // Not found means the Down was never taken or CancelAll has cleared the slots; a finger still
    // resting on the screen stays silent until it is lifted and put down again.
    if (slot == _fingerSlots.end())
        return;
    // The id is copied because erasing the slot below invalidates the iterator.
    const int id = slot->second;
    if (event.type == SDL_FINGERUP) {
        _fingerSlots.erase(slot);
        Deliver(PointerEvent { PointerEvent::Phase::Up, id, position });
    } else {
        Deliver(PointerEvent { PointerEvent::Phase::Move, id, position });
    }
}

void EventPump::HandleWheel(const SDL_Event& event)
{
    const auto& wheel = event.wheel;
    if (wheel.which == SDL_TOUCH_MOUSEID || wheel.preciseY == 0)
        return;
    // A flipped wheel (natural scrolling) reports the opposite sign, so it is negated to keep
    // positive meaning wheel up.
    const float delta = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.preciseY : wheel.preciseY;
    Deliver(WheelEvent { MousePixels(wheel.mouseX, wheel.mouseY), delta });
}

void EventPump::HandleGesture(const SDL_Event& event)
{
    const auto& gesture = event.mgesture;
    // Direct touch screens pinch through their own finger events.
    if (IsDirectTouch(gesture.touchId) || gesture.dDist == 0)
        return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    // dDist is the change in finger distance, with 0 for none, so adding 1 makes it a factor: 0.25
    // gives 1.25. The floor of 0.1 keeps a strong pinch inwards from reaching zero or a negative
    // scale.
    Deliver(PinchEvent { MousePixels(x, y), std::max(0.1f, 1 + gesture.dDist) });
}

void EventPump::Deliver(const Injected& event)
{
    std::visit(
        [this](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            // The exact type picks the PointerEvent overload, which does the _down bookkeeping;
            // the other kinds carry no state and go straight to their streams.
            if constexpr (std::is_same_v<E, PointerEvent>)
                Deliver(e);
            else if constexpr (std::is_same_v<E, WheelEvent>)
                _wheel.OnNext(e);
            else if constexpr (std::is_same_v<E, PinchEvent>)
                _pinch.OnNext(e);
            else if constexpr (std::is_same_v<E, KeyCommand>)
                _keys.OnNext(e);
            else
                _backButton.OnNext(Rx::Unit {});
        },
        event);
}

void EventPump::Deliver(const PointerEvent& event)
{
    // A pointer exists only while pressed, so every stream is Down, Move..., Up or Cancel.
    // While subscribers hear an Up or Cancel the lifted finger still counts, as touch screens report it.
    const bool known = _down.contains(event.PointerId);
    switch (event.Kind) {
    case PointerEvent::Phase::Down:
        _down[event.PointerId] = event.Position;
        break;
    case PointerEvent::Phase::Move:
        if (!known)
            return;
        // Kept up to date because CancelAll sends this position with its Cancel.
        _down[event.PointerId] = event.Position;
        break;
    case PointerEvent::Phase::Up:
    case PointerEvent::Phase::Cancel:
        if (!known)
            return;
        _pointer.OnNext(event);
        _down.erase(event.PointerId);
        return;
    }
    _pointer.OnNext(event);
}

void EventPump::CancelAll()
{
    // Forgetting the slots first means later motion or lifts of these fingers find no entry in
    // HandleFinger and are dropped.
    _fingerSlots.clear();
    while (!_down.empty()) {
        // Id and position are copied, since Deliver erases the entry. That erasure is also what
        // ends the loop.
        const auto [id, position] = *_down.begin();
        Deliver(PointerEvent { PointerEvent::Phase::Cancel, id, position });
    }
}

// Gives the finger the lowest id not in use: with 0 and 1 down, lifting 0 makes the next finger 0
// again, not 2. Ids start at 0, so they don't meet the mouse's -1.
int EventPump::FingerSlot(std::int64_t fingerId)
{
    int slot = 0;
    auto taken = [&](int id) {
        return std::any_of(
            _fingerSlots.begin(), _fingerSlots.end(), [id](const auto& entry) { return entry.second == id; });
    };
    while (taken(slot))
        ++slot;
    _fingerSlots[fingerId] = slot;
    return slot;
}

} // namespace Platform::Input
