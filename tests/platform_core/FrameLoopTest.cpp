/*
 * Checks a frame loop's pacing, its clocks, its update callbacks and the work posted to its main
 * thread. A fake clock replaces real time: callbacks advance it to imitate slow frames, and the
 * loop's sleeps advance it too, so results are exact and the tests do not wait. The table runs in
 * real-time mode, where sleeps and deltas follow that clock, while the later tests use fixed
 * steps.
 */
#include "platform/core/FrameLoop.h"

#include "LogCapture.h"

#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

namespace Platform::Core {
namespace {

// Real time that moves only when the loop sleeps or a frame "works".
struct FakeClock final : IRealClock {
    double now = 100.0;
    std::vector<double> sleeps;
    double Now() override { return now; }
    void SleepUntil(double seconds) override
    {
        // Records the length of the requested sleep before the clock jumps to its end. A wake-up
        // time already past leaves the clock where it is.
        sleeps.push_back(seconds - now);
        now = std::max(now, seconds);
    }
};

struct PacingCase {
    std::string name;
    int frameRate;
    std::vector<double> work; // real seconds each frame's updates take
    std::vector<double> sleeps; // expected sleeps, in order
    std::vector<double> deltas; // expected DeltaTime of each frame
};
void PrintTo(const PacingCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr double F60 = 1.0 / 60.0;

class FramePacing : public ::testing::TestWithParam<PacingCase> { };

TEST_P(FramePacing, SleepsWhenEarlyAndMeasuresRealDeltas)
{
    const auto& c = GetParam();
    FakeClock clock;
    FrameLoop loop(FrameLoop::TimeMode::RealTime, clock);
    loop.SetTargetFrameRate(c.frameRate);
    std::vector<double> deltas;
    auto s = loop.EveryUpdate([&] {
        deltas.push_back(loop.DeltaTime());
        // The delta was pushed just above, so size() - 1 is the index of the current frame,
        // counted from zero.
        clock.now += c.work[deltas.size() - 1];
    });
    loop.RunFrames(static_cast<std::int64_t>(c.work.size()));
    // The sizes are asserted before the loops index both vectors, so a missing sleep fails here
    // and does not read out of range.
    ASSERT_EQ(clock.sleeps.size(), c.sleeps.size());
    for (std::size_t i = 0; i < c.sleeps.size(); ++i)
        EXPECT_NEAR(clock.sleeps[i], c.sleeps[i], 1e-9) << "sleep " << i;
    ASSERT_EQ(deltas.size(), c.deltas.size());
    double sum = 0;
    for (std::size_t i = 0; i < c.deltas.size(); ++i) {
        EXPECT_NEAR(deltas[i], c.deltas[i], 1e-9) << "frame " << i + 1;
        sum += c.deltas[i];
    }
    // Time is the sum of the reported deltas, so after the five-second stall it grows by the
    // capped delta only.
    EXPECT_NEAR(loop.Time(), sum, 1e-9);
    EXPECT_EQ(loop.FrameCount(), static_cast<std::int64_t>(c.work.size()));
}

// The first delta is a nominal frame, as there is no earlier one to measure from; even the
// unlimited rate reports 1/60. In LateFrameMovesTheSchedule the second frame works 0.05 s and
// overruns its slot, so no sleep follows and the third delta is 0.05. The next sleep is again 1/60
// - 0.005, counted from the late start, with no rush to catch up.
INSTANTIATE_TEST_SUITE_P(Table, FramePacing,
    ::testing::Values(PacingCase { "EarlyFramesSleepToTheNextFrame", 60, { 0.005, 0.005, 0.005 },
                          { F60 - 0.005, F60 - 0.005, F60 - 0.005 }, { F60, F60, F60 } },
        PacingCase {
            "SlowFramesNeitherSleepNorBurst", 60, { 0.03, 0.03, 0.005 }, { F60 - 0.005 }, { F60, 0.03, 0.03 } },
        PacingCase { "LateFrameMovesTheSchedule", 60, { 0.005, 0.05, 0.005, 0.005 },
            { F60 - 0.005, F60 - 0.005, F60 - 0.005 }, { F60, F60, 0.05, F60 } },
        PacingCase { "StallCountsAsAThirdOfASecond", 60, { 0.005, 5.0, 0.005 }, { F60 - 0.005, F60 - 0.005 },
            { F60, F60, FrameLoop::MaximumDeltaTime } },
        PacingCase {
            "ThirtyFramesPerSecond", 30, { 0.01, 0.01 }, { 1.0 / 30 - 0.01, 1.0 / 30 - 0.01 }, { 1.0 / 30, 1.0 / 30 } },
        PacingCase { "UnlimitedNeverSleeps", 0, { 0.001, 0.002 }, {}, { F60, 0.001 } }),
    [](const auto& info) { return info.param.name; });

TEST(FrameLoop, FixedStepIgnoresRealTimeAndNeverSleeps)
{
    FakeClock clock;
    FrameLoop loop(FrameLoop::TimeMode::FixedStep, clock);
    auto s = loop.EveryUpdate([&] { clock.now += 0.5; });
    loop.RunFrames(120);
    EXPECT_TRUE(clock.sleeps.empty());
    // 120 steps of 1/60 make 2 seconds of loop time, while the callbacks push the clock on by 120
    // * 0.5 = 60. RealTime counts from the loop's start, not from the clock's initial 100.
    EXPECT_NEAR(loop.Time(), 2.0, 1e-9);
    EXPECT_NEAR(loop.DeltaTime(), F60, 1e-12);
    EXPECT_NEAR(loop.RealTime(), 60.0, 1e-9);
}

TEST(FrameLoop, CallbacksChangedDuringAFrameTakeEffectAsExpected)
{
    FakeClock clock;
    FrameLoop loop(FrameLoop::TimeMode::FixedStep, clock);
    std::vector<std::string> calls;
    Rx::Subscription late, added;
    auto first = loop.EveryUpdate([&] {
        calls.push_back("first " + std::to_string(loop.FrameCount()));
        if (loop.FrameCount() == 1) {
            late.Dispose(); // disposed before its turn: does not run this frame
            added = loop.EveryUpdate([&] { calls.push_back("added " + std::to_string(loop.FrameCount())); });
        }
    });
    // Subscribed after the first callback, and so due after it in the frame. That gives the first
    // callback the chance to dispose it in time.
    late = loop.EveryUpdate([&] { calls.push_back("late"); });
    loop.RunFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string> { "first 1", "first 2", "added 2" }));
}

TEST(FrameLoop, ThrowingCallbackIsLoggedAndOthersStillRun)
{
    FakeClock clock;
    FrameLoop loop(FrameLoop::TimeMode::FixedStep, clock);
    Testing::LogCapture log(LogLevel::Error);
    int after = 0;
    auto a = loop.EveryUpdate([] { throw std::runtime_error("broken update"); });
    auto b = loop.EveryUpdate([&] { ++after; });
    // Two frames show that the exception neither skips the second callback nor ends the loop.
    loop.RunFrames(2);
    EXPECT_EQ(after, 2);
    EXPECT_TRUE(log.Contains("broken update"));
}

TEST(FrameLoop, WorkPostedFromAnotherThreadRunsOnTheNextFrame)
{
    FakeClock clock;
    FrameLoop loop(FrameLoop::TimeMode::FixedStep, clock);
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::int64_t ranInFrame = -1;
    // Joining at once guarantees that the work is queued before the frame runs, and that the main
    // thread reads the results without a race.
    std::thread([&] {
        loop.MainThread().Post([&] {
            ranOn = std::this_thread::get_id();
            ranInFrame = loop.FrameCount();
        });
    }).join();
    EXPECT_EQ(ranInFrame, -1);
    loop.RunFrame();
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_EQ(ranInFrame, 0); // before the frame's clocks advance and its updates run
}

TEST(FrameLoop, SubscriptionMayEndAfterTheLoop)
{
    FakeClock clock;
    // Declared outside the inner block so that it outlives the loop. Disposing it afterwards must
    // not touch the destroyed loop.
    Rx::Subscription survivor;
    {
        FrameLoop loop(FrameLoop::TimeMode::FixedStep, clock);
        survivor = loop.EveryUpdate([] {});
        loop.RunFrame();
    }
    EXPECT_NO_FATAL_FAILURE(survivor.Dispose());
}

} // namespace
} // namespace Platform::Core
