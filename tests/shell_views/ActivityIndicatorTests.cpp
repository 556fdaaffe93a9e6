/*
 * Follows a busy indicator from hidden through pop-in and endless turning to shrinking and hiding
 * again. Starting and stopping only set tweens going, so each test advances time and then reads
 * the scale, the rotation and whether a tween is still active.
 */
#include "NavigationFixture.h"
#include "shell/ui/views/ActivityIndicator.h"

namespace NavigationTests {
namespace {

using Game::Src::UI::Common::ActivityIndicator;

struct ActivityIndicatorTest : MenuFixture {
    ActivityIndicator& indicator = canvas.AddChild<ActivityIndicator>(tweens, 40.f);
    float Scale() const { return indicator.Target().Transform.LocalScale.x; }
    float Rotation() const { return indicator.Target().Transform.Rotation; }
};

TEST_F(ActivityIndicatorTest, StartsHiddenAtScaleZero)
{
    EXPECT_FALSE(indicator.IsActiveSelf());
    EXPECT_EQ(Scale(), 0);
    // Stopping an indicator that was never started must not begin a shrink animation.
    indicator.StopActivity();
    EXPECT_FALSE(tweens.AnyActive());
}

TEST_F(ActivityIndicatorTest, PopsInThenTurnsInEightStepsForEver)
{
    indicator.StartActivity();
    EXPECT_TRUE(indicator.IsActiveSelf());
    Advance(0.21);
    EXPECT_NEAR(Scale(), 1, 1e-4);

    std::vector<float> angles;
    for (int frame = 0; frame < 150; ++frame) { // 2.5 s: two turns
        Step();
        // An angle is held for several frames, so only changes are recorded.
        if (angles.empty() || angles.back() != Rotation())
            angles.push_back(Rotation());
    }
    // Each step is 45 degrees, and a full turn ends on 0, not -360. The ninth angle is therefore
    // -45 again.
    const std::vector<float> turn { -45, -90, -135, -180, -225, -270, -315, 0 };
    ASSERT_GE(angles.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(angles[i], turn[i % 8]) << i;
}

TEST_F(ActivityIndicatorTest, StartingTwiceRunsOneAnimation)
{
    indicator.StartActivity();
    Advance(0.1);
    const float halfway = Scale();
    indicator.StartActivity();
    Step();
    // A restart would set the scale back to near zero, below the value taken halfway.
    EXPECT_GT(Scale(), halfway) << "the pop-in was not restarted";
}

TEST_F(ActivityIndicatorTest, StopShrinksAndHidesAfterAFifthOfASecond)
{
    indicator.StartActivity();
    Advance(1.0);
    indicator.StopActivity();
    // The shrink takes 0.2 s: at 0.15 the view is still shown, and at 0.22 it is gone.
    Advance(0.15);
    EXPECT_TRUE(indicator.IsActiveSelf());
    const float angle = Rotation();
    Advance(0.07);
    EXPECT_FALSE(indicator.IsActiveSelf());
    EXPECT_NEAR(Scale(), 0, 1e-4);
    EXPECT_EQ(Rotation(), angle) << "the spin stopped";
    EXPECT_FALSE(tweens.AnyActive());
}

TEST_F(ActivityIndicatorTest, DestroyingItEndsItsAnimation)
{
    indicator.StartActivity();
    Advance(0.5);
    indicator.Destroy();
    Step();
    Advance(0.5);
    // The spin has no end of its own, so it can be gone only because destroying the view ended it.
    EXPECT_FALSE(tweens.AnyActive());
}

} // namespace
} // namespace NavigationTests
