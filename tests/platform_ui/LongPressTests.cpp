/*
 * Drives the long press recogniser with scripted pointer events on a hand-stepped clock and
 * compares the states it publishes with the expected sequence. The table test replays steps
 * through one helper, which advances the clock to each step's frame before it delivers the event.
 * The last test instead sends the release from inside a frame update, to pin down the result when
 * the release and the end of the hold fall in the same frame.
 */
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/ui/LongPressRecognizer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Platform::Input::PointerEvent;
using Platform::Ui::LongPressRecognizer;
using State = LongPressRecognizer::State;
using Phase = PointerEvent::Phase;

struct Step {
    int Frame; // frames after the press
    Phase Kind;
    float Dx = 0; // pixels right of the press
    int Pointer = 0;
};

// Presses of one finger on a 60 frames per second clock; states as the recogniser reports them.
std::vector<State> Play(const std::vector<Step>& steps)
{
    Platform::Rx::ManualFrameScheduler frames;
    // The hold lasts 0.6 seconds, 36 frames at 60 per second, and a finger may stray 10 pixels
    // before it ends. Steps at frame 30 therefore come too early for a press to begin, and those
    // at 40 or 45 come after it.
    LongPressRecognizer recognizer(frames, { 0.6, 10 });
    std::vector<State> states;
    // Subscribed before the press, so that no state change can be missed.
    auto subscription = recognizer.StateChanged().Subscribe([&](const State& s) { states.push_back(s); });
    recognizer.Process({ Phase::Down, 0, { 100, 100 } });
    int frame = 0;
    for (const auto& step : steps) {
        // The clock only goes forward, so steps must be listed in rising frame order; one with a
        // lower frame would be delivered at once, at the current time.
        while (frame < step.Frame) {
            frames.Step();
            ++frame;
        }
        recognizer.Process({ step.Kind, step.Pointer, { 100 + step.Dx, 100 } });
    }
    return states;
}

TEST(LongPress, BeginsAfterTheHoldAndEndsOnRelease)
{
    // Distance counts only until the hold is over: 6 pixels is tolerated and 15 fails the press,
    // but later moves of 50 and 80 are reported as changes. After a failure the final release adds
    // no further state.
    const struct {
        const char* Name;
        std::vector<Step> Steps;
        std::vector<State> Expected;
    } cases[] = {
        { "released early", { { 30, Phase::Up } }, { State::Failed } },
        { "held still", { { 45, Phase::Up } }, { State::Began, State::Ended } },
        { "a small wobble before the hold", { { 10, Phase::Move, 6 }, { 45, Phase::Up, 6 } },
            { State::Began, State::Ended } },
        { "moved past the threshold first", { { 10, Phase::Move, 15 }, { 45, Phase::Up, 15 } }, { State::Failed } },
        { "moving after the hold", { { 40, Phase::Move, 50 }, { 41, Phase::Move, 80 }, { 45, Phase::Up, 80 } },
            { State::Began, State::Changed, State::Changed, State::Ended } },
        { "cancelled by a second finger while running", { { 40, Phase::Cancel } }, { State::Began, State::Failed } },
        { "cancelled before the hold", { { 10, Phase::Cancel } }, { State::Failed } },
        { "another finger's events are not this press's", { { 10, Phase::Move, 50, 3 }, { 45, Phase::Up } },
            { State::Began, State::Ended } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Play(c.Steps), c.Expected);
    }
}

// A release in the frame where the hold is over, delivered by an update that runs before the
// recogniser's own (scripted input does that), is judged by the same time test: the press has begun.
TEST(LongPress, AReleaseBeforeTheFramesUpdateSeesTheHoldToo)
{
    Platform::Rx::ManualFrameScheduler frames;
    // The update callback has to be registered before the recogniser exists, so it reaches it
    // through this pointer and does nothing while the pointer is null.
    LongPressRecognizer* target = nullptr;
    auto releaser = frames.EveryUpdate([&] {
        if (target && frames.Time() > 0.6)
            target->Process({ Phase::Up, 0, { 0, 0 } });
    });
    LongPressRecognizer recognizer(frames, { 0.6, 10 });
    std::vector<State> states;
    auto subscription = recognizer.StateChanged().Subscribe([&](const State& s) { states.push_back(s); });
    recognizer.Process({ Phase::Down, 0, { 0, 0 } });
    target = &recognizer;
    // At 0.59 seconds neither the hold nor the release condition is met; the next step brings the
    // clock to 0.61 and passes both in a single frame.
    frames.Step(0.59);
    EXPECT_TRUE(states.empty());
    frames.Step(0.02);
    EXPECT_EQ(states, (std::vector<State> { State::Began, State::Ended }));
    // Stops the callback from releasing the second press.
    target = nullptr;
    recognizer.Process({ Phase::Down, 0, { 0, 0 } });
    EXPECT_EQ(recognizer.CurrentState(), State::Possible) << "a new press starts afresh";
}

} // namespace
