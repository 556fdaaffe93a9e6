/*
 * Checks that a sequence plays its tweens, pauses and callbacks at the right times, both in small
 * updates and in one large one. Each test builds a sequence on its own manager, moves time forward
 * only through Update, and then compares the tweened values and a log string written by the
 * callbacks. The tweens read and write local variables through references, so those variables must
 * stay alive while the manager updates.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>
#include <string>

namespace Platform::Tween {
namespace {

void Step(TweenManager& manager, double seconds, double frame = 0.01)
{
    // Repeated addition of the frame time gathers rounding errors. The small margin keeps a sum
    // that falls just short of the target from causing one more update.
    for (double t = 0; t < seconds - 1e-9; t += frame)
        manager.Update(frame);
}

struct Recorder {
    float a = 0, b = 0;
    std::string log;
};

// The timeline: a rises over 0 to 1.0 while b rises over 0 to 0.5, the callback fires at 1.0, the
// interval lasts to 1.5, and b falls back to 0 by 2.0.
Sequence TwoStepSequence(TweenManager& manager, Recorder& r)
{
    auto seq = manager.NewSequence();
    seq.Append(manager.To([&] { return r.a; }, [&](float v) { r.a = v; }, 1.f, 1.0).SetEase(Ease::Linear))
        .Join(manager.To([&] { return r.b; }, [&](float v) { r.b = v; }, 1.f, 0.5).SetEase(Ease::Linear))
        .AppendCallback([&] { r.log += "c"; })
        .AppendInterval(0.5)
        .Append(manager.To([&] { return r.b; }, [&](float v) { r.b = v; }, 0.f, 0.5).SetEase(Ease::Linear));
    return seq;
}

TEST(SequenceTest, AppendJoinIntervalAndCallbackTiming)
{
    TweenManager manager;
    Recorder r;
    auto seq = TwoStepSequence(manager, r);
    EXPECT_DOUBLE_EQ(Tween(seq).Duration(), 2.0);
    struct Case {
        double until;
        float a, b;
        const char* log;
    } cases[] = {
        { 0.25, 0.25f, 0.5f, "" }, // join runs alongside the first tween
        { 0.75, 0.75f, 1.f, "" },
        { 1.2, 1.f, 1.f, "c" }, // callback once, interval holds
        { 1.75, 1.f, 0.5f, "c" },
        { 2.5, 1.f, 0.f, "c" },
    };
    double now = 0;
    for (const auto& c : cases) {
        // The times in the table are absolute, so only the difference is stepped: 0.25, then 0.5,
        // then 0.45 seconds, and so on.
        Step(manager, c.until - now);
        now = c.until;
        EXPECT_NEAR(r.a, c.a, 0.02f) << c.until;
        EXPECT_NEAR(r.b, c.b, 0.02f) << c.until;
        EXPECT_EQ(r.log, c.log) << c.until;
    }
    EXPECT_FALSE(manager.AnyActive());
}

TEST(SequenceTest, EndlessLoopRunsCallbacksEveryLoop)
{
    // A spinner: eight steps, each a rotation and a pause, for ever.
    TweenManager manager;
    float rotation = 0;
    int steps = 0;
    auto seq = manager.NewSequence();
    for (int k = 1; k <= 8; ++k)
        seq.AppendCallback([&, k] {
               // The remainder keeps the sign of the dividend, so k = 1 gives -45, k = 7 gives
               // -315 and k = 8 gives 0.
               rotation = static_cast<float>((-45 * k) % 360);
               ++steps;
           })
            .AppendInterval(0.15);
    Tween(seq).SetLoops(-1);
    Step(manager, 0.15 * 8 * 2 + 0.05);
    // One loop lasts 1.2 seconds. After 2.45 seconds two loops have made 16 steps, and the third
    // has just run its first callback, which sets -45 again.
    EXPECT_EQ(steps, 17);
    EXPECT_FLOAT_EQ(rotation, -45.f);
    EXPECT_TRUE(manager.AnyActive());
    Tween(seq).Kill();
    EXPECT_FALSE(manager.AnyActive());
}

TEST(SequenceTest, ALargeStepStillRunsEveryCallbackInOrder)
{
    TweenManager manager;
    Recorder r;
    auto seq = manager.NewSequence();
    seq.AppendCallback([&] { r.log += "1"; }).AppendInterval(0.2).AppendCallback([&] { r.log += "2"; });
    int completed = 0;
    Tween(seq).OnComplete([&] { ++completed; });
    manager.Update(5.0);
    EXPECT_EQ(r.log, "12");
    EXPECT_EQ(completed, 1);
}

TEST(SequenceTest, KillWithCompletionFinishesEveryStep)
{
    TweenManager manager;
    Recorder r;
    auto seq = TwoStepSequence(manager, r);
    Step(manager, 0.3);
    // Only about 0.3 seconds have played. Completion must run the rest in order: b ends at 0, the
    // target of its later tween, and the callback fires once.
    Tween(seq).Kill(Tween::Completion::Complete);
    EXPECT_FLOAT_EQ(r.a, 1.f);
    EXPECT_FLOAT_EQ(r.b, 0.f);
    EXPECT_EQ(r.log, "c");
}

TEST(SequenceTest, KillingTheSequenceFromItsOwnCallbackStopsTheRest)
{
    TweenManager manager;
    Recorder r;
    auto seq = manager.NewSequence();
    seq.AppendCallback([&] {
           r.log += "1";
           // Both callbacks are due at time 0, so the kill must take effect in the middle of an
           // update, before the second one runs.
           Tween(seq).Kill();
       })
        .AppendCallback([&] { r.log += "2"; });
    Step(manager, 0.1);
    EXPECT_EQ(r.log, "1");
}

TEST(SequenceTest, InsertPlacesAtAnAbsoluteTime)
{
    TweenManager manager;
    Recorder r;
    auto seq = manager.NewSequence();
    // The tween runs from 0.5 to 0.75, inside the interval, so the duration stays 1.0. The checks
    // at 0.45 and 0.8 fall on either side of it.
    seq.AppendInterval(1.0).Insert(0.5, manager.To([&] { return r.a; }, [&](float v) { r.a = v; }, 1.f, 0.25));
    Step(manager, 0.45);
    EXPECT_EQ(r.a, 0.f);
    Step(manager, 0.35);
    EXPECT_FLOAT_EQ(r.a, 1.f);
    EXPECT_DOUBLE_EQ(Tween(seq).Duration(), 1.0);
}

} // namespace
} // namespace Platform::Tween
