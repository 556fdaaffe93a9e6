/*
 * Turns pointer events and frame ticks into the states of one press. A down event stores the
 * finger, its position and the frame time. After that a frame tick, a move or the release,
 * whichever comes first once the finger has been held long enough, begins the press. _pointerId
 * gates later events by finger, while _state tells how far the press has got.
 */
#include "platform/ui/LongPressRecognizer.h"

namespace Platform::Ui {

using Input::PointerEvent;

LongPressRecognizer::LongPressRecognizer(Rx::IFrameScheduler& frames, Settings settings)
    : _frames(frames)
    , _settings(settings)
{
    _frameSubscription = _frames.EveryUpdate([this] { OnFrame(); });
}

void LongPressRecognizer::Reset()
{
    _pointerId.reset();
    // Written directly, as on a new down, so subscribers hear nothing of the return to Possible.
    _state = State::Possible;
}

bool LongPressRecognizer::HeldLongEnough() const
{
    return _frames.Time() - _pressTime > _settings.MinimumDuration;
}

void LongPressRecognizer::SetState(State state)
{
    _state = state;
    _stateChanged.OnNext(state);
}

void LongPressRecognizer::OnFrame()
{
    if (_pointerId && _state == State::Possible && HeldLongEnough())
        SetState(State::Began);
}

void LongPressRecognizer::Process(const PointerEvent& event)
{
    switch (event.Kind) {
    case PointerEvent::Phase::Down:
        if (_pointerId)
            return;
        _pointerId = event.PointerId;
        _pressPosition = _position = event.Position;
        _pressTime = _frames.Time();
        _state = State::Possible;
        return;
    case PointerEvent::Phase::Move:
        // An empty _pointerId equals no id, so moves after a failed press are dropped here too.
        if (_pointerId != event.PointerId)
            return;
        _position = event.Position;
        // The frame that would begin the press may not have run yet: decide by the same time test.
        if (_state == State::Possible && HeldLongEnough())
            SetState(State::Began);
        if (_state == State::Possible) {
            if ((event.Position - _pressPosition).Length() > _settings.MovementThreshold) {
                // Cleared before publishing, so subscribers already see IsPressed() false.
                _pointerId.reset();
                SetState(State::Failed);
            }
            return;
        }
        if (_state == State::Began || _state == State::Changed)
            SetState(State::Changed);
        return;
    case PointerEvent::Phase::Up:
        if (_pointerId != event.PointerId)
            return;
        _position = event.Position;
        _pointerId.reset();
        // A release after 0.7 s with no frame in between publishes Began, then Ended.
        if (_state == State::Possible && HeldLongEnough())
            SetState(State::Began);
        SetState(_state == State::Began || _state == State::Changed ? State::Ended : State::Failed);
        return;
    case PointerEvent::Phase::Cancel:
        if (!_pointerId)
            return;
        _pointerId.reset();
        SetState(State::Failed);
        return;
    }
}

} // namespace Platform::Ui
