/*
 * Checks the easing curves and the life of single tweens: start, delay, loops, completion and
 * killing. Each tween test makes its own manager, creates tweens from a getter, a setter, a target
 * and a duration, and calls Update to move time. Results are read from local variables that the
 * callbacks capture by reference. Where a check falls in the middle of a tween, the tolerance
 * leaves room for the size of a frame.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>
#include <vector>

namespace Platform::Tween {
namespace {

constexpr double Frame = 1.0 / 60.0;

void Step(TweenManager& manager, double seconds, double frame = Frame)
{
    // The margin absorbs rounding in the summed frame times, which could otherwise add an extra
    // update at the end.
    for (double t = 0; t < seconds - 1e-9; t += frame)
        manager.Update(frame);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne)
{
    // Walks the enum by number from 0 to InOutBounce, so a curve whose value comes after
    // InOutBounce would go unchecked.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(Evaluate(ease, 0.f), 0.f, 1e-5f) << i;
        EXPECT_NEAR(Evaluate(ease, 1.f), 1.f, 1e-5f) << i;
    }
}

TEST(EaseTest, KnownMidpoints)
{
    // The expected values come from the curve formulas: InQuad is 0.5 squared, 0.25, and OutCubic
    // is 1 - 0.5 cubed, 0.875.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        { Ease::Linear, 0.25f, 0.25f },
        { Ease::InQuad, 0.5f, 0.25f },
        { Ease::OutCubic, 0.5f, 0.875f },
        { Ease::InOutSine, 0.5f, 0.5f },
        { Ease::InCubic, 0.5f, 0.125f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f) << "out-back overshoots";
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 2.f), 1.f) << "progress is clamped";
}

TEST(TweenTest, ReadsItsStartWhenItStartsAndReachesTheEnd)
{
    TweenManager manager;
    float value = 0;
    auto tween = manager.To([&] { return value; }, [&](float v) { value = v; }, 10.f, 1.0).SetEase(Ease::Linear);
    value = 5; // changed before the first update: the tween starts from here
    Step(manager, 0.5);
    // Halfway from 5 to 10 is 7.5. One frame moves the value by about 0.083, which the tolerance
    // covers.
    EXPECT_NEAR(value, 7.5f, 0.1f);
    int completed = 0;
    tween.OnComplete([&] { ++completed; });
    // Brings the total to 1.1 seconds, past the end. The completion callback was added halfway
    // through and must still fire, once.
    Step(manager, 0.6);
    EXPECT_FLOAT_EQ(value, 10.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(manager.AnyActive());
}

TEST(TweenTest, DelayHoldsTheValueUntilItStarts)
{
    TweenManager manager;
    float value = 0;
    auto tween = manager.To([&] { return value; }, [&](float v) { value = v; }, 1.f, 0.5).SetDelay(0.5);
    Step(manager, 0.4);
    EXPECT_EQ(value, 0.f);
    EXPECT_FALSE(tween.IsPlaying());
    // The total is now 0.6 seconds, so the delay of 0.5 is over and the tween has been running for
    // about 0.1.
    Step(manager, 0.2);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_GT(value, 0.f);
}

TEST(TweenTest, KillStopsWhereItIsOrCompletes)
{
    for (auto completion : { Tween::Completion::Stop, Tween::Completion::Complete }) {
        TweenManager manager;
        float value = 0;
        int completed = 0, killed = 0;
        auto tween = manager.To([&] { return value; }, [&](float v) { value = v; }, 1.f, 1.0)
                         .SetEase(Ease::Linear)
                         .OnComplete([&] { ++completed; })
                         .OnKill([&] { ++killed; });
        Step(manager, 0.5);
        tween.Kill(completion);
        tween.Kill(completion); // a second kill does nothing
        // Updates after the kill must change nothing: a stopped value stays near 0.5, and neither
        // callback fires again.
        Step(manager, 1.0);
        const bool complete = completion == Tween::Completion::Complete;
        EXPECT_NEAR(value, complete ? 1.f : 0.5f, 0.02f);
        EXPECT_EQ(completed, complete ? 1 : 0);
        EXPECT_EQ(killed, 1);
    }
}

TEST(TweenTest, KillingItselfOrAnotherFromACallbackIsSafe)
{
    TweenManager manager;
    float a = 0, b = 0;
    // Declared before first because the setter captures both handles by reference. The setter is
    // meant to run only during Update, when both have been assigned.
    Tween second;
    Tween first = manager
                      .To([&] { return a; },
                          [&](float v) {
                              a = v;
                              if (v > 0.5f) {
                                  first.Kill();
                                  second.Kill();
                              }
                          },
                          1.f, 1.0)
                      .SetEase(Ease::Linear);
    second = manager.To([&] { return b; }, [&](float v) { b = v; }, 1.f, 1.0);
    Step(manager, 2.0);
    // The first value above 0.5 triggers both kills, so a stops about one frame past the middle.
    // The manager must cope with tweens ending while it is updating them.
    EXPECT_LT(a, 0.6f);
    EXPECT_LT(b, 1.f);
    EXPECT_FALSE(manager.AnyActive());
}

TEST(TweenTest, TweensMadeInsideACallbackStartWithTheNextUpdate)
{
    TweenManager manager;
    float value = 0;
    // The new tween is added while the manager is inside Update, so the manager's collection of
    // tweens must tolerate growing during its own pass.
    manager.DelayedCall(0.1, [&] { manager.To([&] { return value; }, [&](float v) { value = v; }, 1.f, 0.1); });
    Step(manager, 0.1 + Frame);
    EXPECT_TRUE(manager.AnyActive());
    Step(manager, 0.2);
    EXPECT_FLOAT_EQ(value, 1.f);
}

TEST(TweenTest, LoopsRestartOrYoyo)
{
    // At 1.25 the second loop is a quarter done: Restart gives 0.25, while Yoyo runs backwards and
    // gives 0.75. At 2.25 Yoyo is moving forwards again, so it gives 0.25.
    struct Case {
        LoopType type;
        double at;
        float expected;
    } cases[] = {
        { LoopType::Restart, 1.25, 0.25f },
        { LoopType::Yoyo, 1.25, 0.75f },
        { LoopType::Yoyo, 2.25, 0.25f },
    };
    for (const auto& c : cases) {
        TweenManager manager;
        float value = 0;
        manager.To([&] { return value; }, [&](float v) { value = v; }, 1.f, 1.0)
            .SetEase(Ease::Linear)
            .SetLoops(-1, c.type);
        Step(manager, c.at, 0.05);
        EXPECT_NEAR(value, c.expected, 0.03f) << static_cast<int>(c.type) << " at " << c.at;
        EXPECT_TRUE(manager.AnyActive()) << "endless";
    }
}

TEST(TweenTest, VectorTweensMoveBothAxes)
{
    TweenManager manager;
    Core::Vector2 position { 0, 0 };
    manager.To([&] { return position; }, [&](Core::Vector2 v) { position = v; }, Core::Vector2 { 2, -4 }, 0.2);
    Step(manager, 0.3);
    EXPECT_FLOAT_EQ(position.x, 2.f);
    EXPECT_FLOAT_EQ(position.y, -4.f);
}

TEST(TweenTest, ZeroDurationEndsOnTheFirstUpdateEvenWhenEndless)
{
    TweenManager manager;
    float value = 0;
    int completed = 0;
    // Loops of no length would never use up any time, so an endless count must not keep this tween
    // alive. It takes its target value and completes once.
    manager.To([&] { return value; }, [&](float v) { value = v; }, 3.f, 0.0).SetLoops(-1).OnComplete([&] {
        ++completed;
    });
    manager.Update(Frame);
    EXPECT_EQ(value, 3.f);
    EXPECT_EQ(completed, 1);
}

TEST(TweenTest, KillAllStopsEverything)
{
    TweenManager manager;
    int killed = 0;
    for (int i = 0; i < 3; ++i)
        manager.DelayedCall(1.0, [] {}).OnKill([&] { ++killed; });
    // No update has run, so none of the delayed calls has fired, yet each must still report its
    // kill.
    manager.KillAll();
    EXPECT_EQ(killed, 3);
    EXPECT_FALSE(manager.AnyActive());
}

} // namespace
} // namespace Platform::Tween
