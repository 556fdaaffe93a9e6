#pragma once

#include "platform/core/Math.h"
#include "platform/input/PointerEvent.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Subscription.h"

#include <optional>

namespace Platform::Ui {

// A finger held still. The press begins once it has been down for more than MinimumDuration (frame
// time, the same test a press's own handler makes when the finger moves or lifts) without having
// moved farther than MovementThreshold; it then reports each move and ends on release. A move past
// the threshold or a release before that fails it. One finger at a time; a cancel (a second finger)
// fails the press, also one under way.
class LongPressRecognizer {
public:
    enum class State { Possible, Began, Changed, Ended, Failed };

    struct Settings {
        double MinimumDuration = 0.6; // seconds, "more than"
        float MovementThreshold = 10; // pixels from the press
    };

    LongPressRecognizer(Rx::IFrameScheduler& frames, Settings settings);
    LongPressRecognizer(const LongPressRecognizer&) = delete;
    LongPressRecognizer& operator=(const LongPressRecognizer&) = delete;

    void Process(const Input::PointerEvent& event);
    // Every state change; Changed once per move while the press runs.
    Rx::Observable<State> StateChanged() const { return _stateChanged.AsObservable(); }
    State CurrentState() const { return _state; }
    bool IsPressed() const { return _pointerId.has_value(); }
    // The tracked finger's last position (pixels, as the events give them).
    Core::Vector2 Position() const { return _position; }
    void SetMovementThreshold(float pixels) { _settings.MovementThreshold = pixels; }
    const Settings& CurrentSettings() const { return _settings; }
    // Back to Possible with no finger tracked.
    void Reset();

private:
    bool HeldLongEnough() const;
    void SetState(State state);
    void OnFrame();

    Rx::IFrameScheduler& _frames;
    Settings _settings;
    State _state = State::Possible;
    std::optional<int> _pointerId;
    Core::Vector2 _pressPosition, _position;
    double _pressTime = 0;
    Rx::Subject<State> _stateChanged;
    Rx::Subscription _frameSubscription;
};

} // namespace Platform::Ui
