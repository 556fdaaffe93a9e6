/*
 * Checks coroutine routines run by StartRoutine on a hand-stepped frame scheduler. A routine runs
 * at once up to its first real suspension, then goes on when Step reaches its frame or when an
 * awaited stream delivers. The tests count steps for the timed waits, follow values and errors out
 * of awaited streams, and cover the ways a routine ends early: dropped handle, cancel from inside,
 * cleared bag and escaping exception.
 */
#include "platform/rx/Routine.h"

#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/Subject.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>

namespace Platform::Rx {
namespace {

struct WaitCase {
    std::string name;
    std::function<Routine(bool&)> body;
    int stepsUntilDone; // 0: finishes inside StartRoutine
};
void PrintTo(const WaitCase& c, std::ostream* os)
{
    *os << c.name;
}

// The flag is held by reference in the coroutine frame, so the caller's variable has to outlive
// the routine.
Routine AwaitFrames(std::int64_t n, bool& done)
{
    co_await WaitFrames(n);
    done = true;
}
Routine AwaitSeconds(double s, bool& done)
{
    co_await WaitSeconds(s);
    done = true;
}
Routine AwaitNextFrameTwice(bool& done)
{
    co_await NextFrame();
    co_await NextFrame();
    done = true;
}

class RoutineWaits : public ::testing::TestWithParam<WaitCase> { };

TEST_P(RoutineWaits, ResumeAtTheExpectedFrame)
{
    ManualFrameScheduler scheduler;
    bool done = false;
    auto handle = StartRoutine(scheduler, GetParam().body(done));
    int steps = 0;
    // The limit turns a routine that doesn't finish into a wrong step count instead of an endless
    // loop.
    while (!done && steps < 1000) {
        scheduler.Step();
        ++steps;
    }
    EXPECT_EQ(steps, GetParam().stepsUntilDone);
    EXPECT_FALSE(handle.IsRunning());
}

// Half a second at 60 frames per second is 30 steps. Zero frames finishes without any step, while
// zero seconds still costs one.
INSTANTIATE_TEST_SUITE_P(Table, RoutineWaits,
    ::testing::Values(WaitCase { "ZeroFramesDoesNotSuspend", [](bool& d) { return AwaitFrames(0, d); }, 0 },
        WaitCase { "ThreeFrames", [](bool& d) { return AwaitFrames(3, d); }, 3 },
        WaitCase { "NextFrameTwice", [](bool& d) { return AwaitNextFrameTwice(d); }, 2 },
        WaitCase { "HalfSecondAtSixtyFps", [](bool& d) { return AwaitSeconds(0.5, d); }, 30 },
        WaitCase { "ZeroSecondsWaitsOneFrame", [](bool& d) { return AwaitSeconds(0.0, d); }, 1 }),
    [](const auto& info) { return info.param.name; });

struct Outcome {
    int value = 0;
    std::string error;
    bool finished = false;
};

Routine AwaitStream(Observable<int> stream, Outcome& out)
{
    try {
        out.value = co_await stream;
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    // Set after a value as well as after an exception, so finished says that the wait is over and
    // error says how.
    out.finished = true;
}

TEST(RoutineAwaitsObservable, ValueArrivingLater)
{
    ManualFrameScheduler scheduler;
    Subject<int> subject;
    Outcome out;
    auto handle = StartRoutine(scheduler, AwaitStream(subject.AsObservable(), out));
    EXPECT_FALSE(out.finished);
    // The routine resumes inside this call, without a Step. It takes one value and unsubscribes,
    // so the 5 that follows is ignored.
    subject.OnNext(4);
    subject.OnNext(5);
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(out.value, 4);
    EXPECT_FALSE(subject.HasObservers());
}

TEST(RoutineAwaitsObservable, ReplayedValueContinuesWithoutSuspending)
{
    ManualFrameScheduler scheduler;
    ReplaySubject<int> subject(9);
    Outcome out;
    auto handle = StartRoutine(scheduler, AwaitStream(subject.AsObservable(), out));
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(out.value, 9);
    EXPECT_FALSE(subject.HasObservers());
}

TEST(RoutineAwaitsObservable, ErrorsAndEmptyCompletionAreThrownInsideTheRoutine)
{
    ManualFrameScheduler scheduler;
    Subject<int> failing, empty;
    Outcome a, b;
    auto ha = StartRoutine(scheduler, AwaitStream(failing.AsObservable(), a));
    auto hb = StartRoutine(scheduler, AwaitStream(empty.AsObservable(), b));
    failing.OnError(std::make_exception_ptr(std::runtime_error("load failed")));
    empty.OnCompleted();
    EXPECT_EQ(a.error, "load failed");
    EXPECT_TRUE(b.finished);
    // Ending without a value must raise some error with a text; the wording is left open.
    EXPECT_FALSE(b.error.empty());
}

// Sets the flag from its destructor, which makes it visible from outside that the coroutine's
// locals were destroyed.
struct Guard {
    bool& destroyed;
    ~Guard() { destroyed = true; }
};

Routine WaitForeverAfterGuard(Observable<int> stream, bool& destroyed, bool& resumed)
{
    Guard guard { destroyed };
    co_await stream;
    resumed = true;
}

TEST(RoutineCancel, DestroyingTheHandleDestroysTheFrameWhereItWaits)
{
    ManualFrameScheduler scheduler;
    Subject<int> subject;
    bool destroyed = false, resumed = false;
    {
        // The handle lives only in this block, so leaving it cancels the routine in the middle of
        // its wait.
        auto handle = StartRoutine(scheduler, WaitForeverAfterGuard(subject.AsObservable(), destroyed, resumed));
        EXPECT_TRUE(handle.IsRunning());
    }
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(subject.HasObservers());
    // With the routine gone, this value must not resume it.
    subject.OnNext(1);
    EXPECT_FALSE(resumed);
}

struct SelfCancel {
    RoutineHandle handle;
    int steps = 0;
};

Routine CancelsItsOwner(SelfCancel& owner)
{
    // This wait lets StartRoutine return and the owner store the handle first. Without it the
    // reset below would run too early and then be overwritten by the assignment.
    co_await NextFrame();
    ++owner.steps;
    owner.handle = RoutineHandle(); // the owner drops it from inside the run
    ++owner.steps; // still runs up to the next suspension point
    co_await NextFrame();
    ++owner.steps;
}

TEST(RoutineCancel, CancelFromInsideTheRunStopsAtTheNextSuspension)
{
    ManualFrameScheduler scheduler;
    SelfCancel owner;
    owner.handle = StartRoutine(scheduler, CancelsItsOwner(owner));
    scheduler.Step();
    scheduler.Step();
    scheduler.Step();
    // The two increments around the reset count. The third would need the second wait to resume,
    // and the cancel prevents that in spite of the remaining steps.
    EXPECT_EQ(owner.steps, 2);
}

TEST(RoutineCancel, SubscriptionFormEndsWithItsBag)
{
    ManualFrameScheduler scheduler;
    bool done = false;
    DisposableBag bag;
    // The bag now owns the routine, so no separate handle is kept.
    bag += StartRoutine(scheduler, AwaitFrames(2, done)).ToSubscription();
    scheduler.Step();
    // Cleared after one of the two frames; the steps below would otherwise be enough to finish the
    // wait.
    bag.Clear();
    scheduler.Step();
    scheduler.Step();
    EXPECT_FALSE(done);
}

Routine ThrowsAfterAFrame()
{
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST(RoutineFailure, EscapingExceptionEndsTheRoutineAndIsReported)
{
    ManualFrameScheduler scheduler;
    std::string reported;
    auto handle = StartRoutine(scheduler, ThrowsAfterAFrame(), [&](const Error& e) {
        try {
            // An exception pointer can't be read directly, so it is thrown again to get at the
            // message.
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            reported = ex.what();
        }
    });
    // The exception goes to the callback and must not leave Step, where it would hit whoever
    // drives the frames.
    EXPECT_NO_THROW(scheduler.Step());
    EXPECT_EQ(reported, "boom");
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(handle.Failure());
}

} // namespace
} // namespace Platform::Rx
