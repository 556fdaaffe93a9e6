/*
 * Drives the frame-based and time-based stream operators with a hand-stepped scheduler, so that a
 * result depends on the steps a test takes and not on real time. Two tables hold most of the
 * cases: one pushes scripted values frame by frame and compares pairs of frame number and value,
 * the other steps a clock and compares firing times. Separate tests cover what a table row cannot
 * express: completion, errors and disposal at a chosen moment. A value pushed before a step
 * belongs to the current frame, and a delivery made during that step already sees the raised frame
 * count.
 */
#include "Recorder.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/Operators.h"
#include "platform/rx/Subject.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>

namespace Platform::Rx {
namespace {

using Delivery = std::pair<std::int64_t, int>; // frame, value

// Pushes the values of script[i] during frame i, then steps to the next frame.
struct FrameScript {
    // The outer index is the frame and an empty inner list is a frame without input. The length
    // also sets how many steps are run, so a script needs enough trailing empty frames for its
    // last delivery to come due.
    std::vector<std::vector<int>> frames;
};

struct FrameOperatorCase {
    // Becomes part of the test name through the generator lambda at the end of the table, so it
    // must be unique there and use only letters and digits.
    std::string name;
    enum class Kind { Throttle, Debounce, Delay } kind;
    // Length in frames of the window, pause or delay, depending on the kind.
    std::int64_t n;
    FrameScript script;
    std::vector<Delivery> expected;
};
// GoogleTest finds this overload by argument lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const FrameOperatorCase& c, std::ostream* os)
{
    *os << c.name;
}

class FrameOperators : public ::testing::TestWithParam<FrameOperatorCase> { };

TEST_P(FrameOperators, DeliverAtTheExpectedFrames)
{
    const auto& c = GetParam();
    ManualFrameScheduler scheduler;
    Subject<int> source;
    // Throttle is the last arm and takes whatever the two tests before it leave, so a new kind
    // needs its own branch here. The three calls must also yield a common type for the conditional
    // to compile.
    auto stream = c.kind == FrameOperatorCase::Kind::Delay ? DelayFrames(source.AsObservable(), scheduler, c.n)
        : c.kind == FrameOperatorCase::Kind::Debounce      ? DebounceFrames(source.AsObservable(), scheduler, c.n)
                                                           : ThrottleFrames(source.AsObservable(), scheduler, c.n);
    std::vector<Delivery> seen;
    auto s = stream.Subscribe([&](int v) { seen.emplace_back(scheduler.FrameCount(), v); });
    for (const auto& frame : c.script.frames) {
        // Input goes in before the step: script[0] is pushed at frame count 0, and the earliest
        // delivery expected in the table is at frame 1.
        for (int v : frame)
            source.OnNext(v);
        scheduler.Step();
    }
    EXPECT_EQ(seen, c.expected);
}

using Kind = FrameOperatorCase::Kind;

// In ThrottleThree, value 1 opens a window at frame 0, 2 replaces it at frame 1, and frame 3
// delivers 2. Value 4 is pushed after that delivery, so it opens a new window that ends at frame 6
// with 5. In DebounceTwo, values at frames 0, 1 and 2 keep restarting the wait, so only 3 comes
// out, at 2 + 2 = 4. Delay keeps both values of frame 0 and delivers them at frame 2 in their
// order.
INSTANTIATE_TEST_SUITE_P(Table, FrameOperators,
    ::testing::Values(FrameOperatorCase { "ThrottleOneCoalescesAFrame", Kind::Throttle, 1, { { { 1, 2, 3 }, {}, {} } },
                          { { 1, 3 } } },
        FrameOperatorCase {
            "ThrottleOneEachFrame", Kind::Throttle, 1, { { { 1 }, { 2 }, {} } }, { { 1, 1 }, { 2, 2 } } },
        FrameOperatorCase { "ThrottleThreeTakesLatestOfWindow", Kind::Throttle, 3,
            { { { 1 }, { 2 }, {}, { 4 }, { 5 }, {}, {}, {} } }, { { 3, 2 }, { 6, 5 } } },
        FrameOperatorCase { "ThrottleZeroActsAsOne", Kind::Throttle, 0, { { { 1, 2 }, {} } }, { { 1, 2 } } },
        FrameOperatorCase { "DelayTwoKeepsEveryValueInOrder", Kind::Delay, 2, { { { 1, 2 }, { 3 }, {}, {}, {} } },
            { { 2, 1 }, { 2, 2 }, { 3, 3 } } },
        FrameOperatorCase {
            "DebounceTwoWaitsForAPause", Kind::Debounce, 2, { { { 1 }, { 2 }, { 3 }, {}, {}, {} } }, { { 4, 3 } } },
        FrameOperatorCase { "DebounceTwoAfterAPause", Kind::Debounce, 2, { { { 1 }, {}, {}, { 4, 5 }, {}, {} } },
            { { 2, 1 }, { 5, 5 } } }),
    [](const auto& info) { return info.param.name; });

TEST(ThrottleFrames, CompletionWaitsForTheOpenWindow)
{
    ManualFrameScheduler scheduler;
    Subject<int> source;
    Testing::Recorder<int> recorder;
    auto s = ThrottleFrames(source.AsObservable(), scheduler, 2).Subscribe(recorder.Observe());
    source.OnNext(1);
    source.OnCompleted();
    // The value is still held at frame 0, and completing now would either lose it or deliver it
    // after the end.
    EXPECT_EQ(recorder.Completions(), 0);
    scheduler.Step();
    scheduler.Step();
    EXPECT_EQ(recorder.Values(), std::vector<int> { 1 });
    EXPECT_EQ(recorder.Completions(), 1);
}

TEST(ThrottleFrames, DisposedBeforeTheWindowEndsDeliversNothing)
{
    ManualFrameScheduler scheduler;
    Subject<int> source;
    int delivered = 0;
    auto s = ThrottleFrames(source.AsObservable(), scheduler, 2).Subscribe([&](int) { ++delivered; });
    source.OnNext(1);
    scheduler.Step();
    // The window opened at frame 0 would end at frame 2, so this disposal at frame 1 falls inside
    // it with a value pending.
    s.Dispose();
    scheduler.Advance(1.0);
    EXPECT_EQ(delivered, 0);
}

TEST(DelayFrames, ErrorPassesAtOnceAndDropsQueuedValues)
{
    ManualFrameScheduler scheduler;
    Subject<int> source;
    Testing::Recorder<int> recorder;
    auto s = DelayFrames(source.AsObservable(), scheduler, 3).Subscribe(recorder.Observe());
    source.OnNext(1);
    source.OnError(std::make_exception_ptr(std::runtime_error("x")));
    // Checked before any step: the error must not wait the three frames that the queued value
    // would.
    EXPECT_EQ(recorder.Errors(), 1);
    scheduler.Advance(1.0);
    EXPECT_TRUE(recorder.Values().empty());
}

struct TimerCase {
    std::string name;
    std::function<Observable<std::int64_t>(IFrameScheduler&)> make;
    double frameSeconds;
    int frames;
    // Measured from the subscription; the list length is also the number of firings expected.
    std::vector<double> expectedTimes; // frame time of each firing
    int completions;
};
void PrintTo(const TimerCase& c, std::ostream* os)
{
    *os << c.name;
}

class Timers : public ::testing::TestWithParam<TimerCase> { };

TEST_P(Timers, FireOnTheFrameClock)
{
    const auto& c = GetParam();
    ManualFrameScheduler scheduler;
    scheduler.Step(0.25); // timers count from their subscription, not from frame zero
    Testing::Recorder<std::int64_t> recorder;
    std::vector<double> times;
    // The index passed to the handler must equal the number of firings so far, starting at 0. The
    // recorder is used here only to count completions.
    auto s
        = c.make(scheduler).Subscribe(Observer<std::int64_t> { [&](std::int64_t i) {
                                                                  EXPECT_EQ(i, static_cast<std::int64_t>(times.size()));
                                                                  times.push_back(scheduler.Time() - 0.25);
                                                              },
            nullptr, [&] { recorder.log->completions++; } });
    for (int i = 0; i < c.frames; ++i)
        scheduler.Step(c.frameSeconds);
    // Fatal on a mismatch, because the loop below indexes both vectors by the same position.
    ASSERT_EQ(times.size(), c.expectedTimes.size());
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], c.expectedTimes[i], 1e-6) << "firing " << i;
    EXPECT_EQ(recorder.Completions(), c.completions);
}

// At sixty frames a second, two seconds are 120 steps, and the 1e-6 tolerance rejects a firing one
// frame late, at about 2.017, should the summed fractions fall just short of 2.0. With frames of
// 3.5 seconds an interval of 1.0 fires once per frame, at 3.5 and 7.0, rather than catching up on
// the periods in between, and the index still rises by one.
INSTANTIATE_TEST_SUITE_P(Table, Timers,
    ::testing::Values(TimerCase { "OnceAfterTwoSecondsAtSixtyFps", [](auto& s) { return Timer(s, 2.0); }, 1.0 / 60.0,
                          200, { 2.0 }, 1 },
        TimerCase { "ZeroFiresOnTheNextFrame", [](auto& s) { return Timer(s, 0.0); }, 0.5, 3, { 0.5 }, 1 },
        TimerCase { "DueThenPeriod", [](auto& s) { return Timer(s, 2.0, 10.0); }, 0.5, 50, { 2.0, 12.0, 22.0 }, 0 },
        TimerCase { "Interval", [](auto& s) { return Interval(s, 1.0); }, 0.25, 13, { 1.0, 2.0, 3.0 }, 0 },
        TimerCase { "LongFrameSkipsMissedPeriods", [](auto& s) { return Interval(s, 1.0); }, 3.5, 2, { 3.5, 7.0 }, 0 }),
    [](const auto& info) { return info.param.name; });

TEST(Timers, DisposingInsideDeliveryStopsTheInterval)
{
    ManualFrameScheduler scheduler;
    int fired = 0;
    // Declared before the assignment so that the handler can capture it by reference; by the time
    // the scheduler advances it holds the live subscription.
    Subscription s;
    s = Interval(scheduler, 0.1).Subscribe([&](std::int64_t) {
        ++fired;
        s.Dispose();
    });
    scheduler.Advance(1.0);
    EXPECT_EQ(fired, 1);
}

TEST(EveryUpdate, OneUnitPerFrameFromTheNextFrame)
{
    ManualFrameScheduler scheduler;
    std::vector<std::int64_t> frames;
    auto s = EveryUpdate(scheduler).Subscribe([&](Unit) { frames.push_back(scheduler.FrameCount()); });
    // Subscribing alone must deliver nothing; the first unit belongs to frame 1.
    EXPECT_TRUE(frames.empty());
    scheduler.Step();
    scheduler.Step();
    s.Dispose();
    scheduler.Step();
    EXPECT_EQ(frames, (std::vector<std::int64_t> { 1, 2 }));
}

} // namespace
} // namespace Platform::Rx
