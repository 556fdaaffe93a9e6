/*
 * Drives a scroller through drags, releases and fixed steps of 1/60 s, and checks how it follows
 * the finger, stretches past its bounds, slows after a fling and comes to rest. The usual order is
 * to set bounds and position, begin a drag, move and step in turn, end the drag, and then step
 * until nothing moves.
 */
#include "platform/ui/ScrollViewPhysics.h"

#include <cmath>
#include <gtest/gtest.h>

using Platform::Ui::ScrollViewPhysics;

namespace {

constexpr float Frame = 1.f / 60.f;

ScrollViewPhysics MakePhysics(float limit = 1000, float viewport = 500)
{
    ScrollViewPhysics physics;
    physics.SetBounds(limit, viewport);
    return physics;
}

// Drags by `perFrame` for `frames` frames, stepping after each move as the frame loop does.
void DragFrames(ScrollViewPhysics& physics, float perFrame, int frames)
{
    for (int i = 0; i < frames; ++i) {
        physics.Drag(perFrame);
        physics.Step(Frame);
    }
}

// The cap keeps a scroller that never rests from hanging the test. Reaching it is no failure by
// itself, so callers check the final state.
int StepUntilRest(ScrollViewPhysics& physics, int maxFrames = 100000)
{
    int frames = 0;
    while (physics.IsMoving() && frames < maxFrames) {
        physics.Step(Frame);
        ++frames;
    }
    return frames;
}

} // namespace

TEST(ScrollViewPhysics, DragInsideTheBoundsFollowsTheFinger)
{
    auto physics = MakePhysics();
    physics.SetPosition(100);
    physics.BeginDrag();
    DragFrames(physics, 10, 5);
    EXPECT_FLOAT_EQ(physics.Position(), 150);
    DragFrames(physics, -20, 5);
    EXPECT_FLOAT_EQ(physics.Position(), 50);
}

TEST(ScrollViewPhysics, OverscrollIsDampedAndSpringsBackExactlyToTheBound)
{
    struct Case {
        float start, travel, bound;
    };
    // One case for each end, pulled 300 outwards in ten moves of 30.
    for (const Case c : { Case { 0, -300, 0 }, Case { 1000, 300, 1000 } }) {
        auto physics = MakePhysics();
        physics.SetPosition(c.start);
        physics.BeginDrag();
        DragFrames(physics, c.travel / 10, 10);
        const float stretch = std::abs(physics.Position() - c.bound);
        EXPECT_GT(stretch, 0);
        EXPECT_LT(stretch, std::abs(c.travel)) << "an overscroll moves less than the finger";
        physics.EndDrag();
        StepUntilRest(physics, 600);
        EXPECT_FALSE(physics.IsMoving());
        // Compared exactly: the spring has to land on the bound and not just near it.
        EXPECT_EQ(physics.Position(), c.bound);
    }
}

TEST(ScrollViewPhysics, RubberBandGrowsWithTravelButStaysWithinTheViewport)
{
    auto physics = MakePhysics(1000, 500);
    physics.BeginDrag();
    float previous = 0;
    // The finger travels 50 x 200 = 10000, twenty times the viewport, yet the stretch must keep
    // growing and stay under 500.
    for (int i = 0; i < 50; ++i) {
        physics.Drag(-200);
        EXPECT_LT(physics.Position(), previous);
        EXPECT_GT(physics.Position(), -500);
        previous = physics.Position();
    }
}

TEST(ScrollViewPhysics, FlingDeceleratesToTheConfiguredShareAfterOneSecond)
{
    // Limit and start leave so much room that the fling never meets a bound.
    auto physics = MakePhysics(100000);
    physics.SetPosition(50000);
    physics.BeginDrag();
    // The drag itself moves 60 x 20 = 1200, so the fling starts from 51200.
    DragFrames(physics, 20, 60); // 1200 units per second for a second: the smoothed speed has caught up
    physics.EndDrag();
    const float releaseSpeed = physics.Velocity();
    EXPECT_NEAR(releaseSpeed, 1200, 1);
    for (int i = 0; i < 60; ++i)
        physics.Step(Frame);
    EXPECT_NEAR(physics.Velocity() / releaseSpeed, 0.135f, 1e-3f);
    StepUntilRest(physics);
    EXPECT_EQ(physics.Velocity(), 0);
    // Free travel of exponential decay: v0 / -ln(rate), about 600 units.
    EXPECT_NEAR(physics.Position() - 51200, releaseSpeed / -std::log(0.135f), 20);
}

TEST(ScrollViewPhysics, FlingIntoTheEndComesToRestOnIt)
{
    auto physics = MakePhysics(1000);
    physics.SetPosition(900);
    physics.BeginDrag();
    // Ends at 900 + 90 = 990, still inside, so only the fling can carry it past 1000.
    DragFrames(physics, 30, 3);
    physics.EndDrag();
    EXPECT_GT(physics.Velocity(), 0);
    bool passedEnd = false;
    // Steps by hand, because the overshoot can only be seen between frames.
    for (int i = 0; i < 2000 && physics.IsMoving(); ++i) {
        physics.Step(Frame);
        passedEnd = passedEnd || physics.Position() > 1000;
    }
    EXPECT_TRUE(passedEnd) << "the fling carries into the elastic zone";
    EXPECT_EQ(physics.Position(), 1000);
}

TEST(ScrollViewPhysics, WithoutInertiaAReleaseStopsAtOnce)
{
    auto physics = MakePhysics();
    physics.Inertia = false;
    physics.SetPosition(500);
    physics.BeginDrag();
    DragFrames(physics, 20, 10);
    physics.EndDrag();
    physics.Step(Frame);
    // 500 + 10 x 20 = 700; the step after the release adds nothing.
    EXPECT_FLOAT_EQ(physics.Position(), 700);
    EXPECT_FALSE(physics.IsMoving());
}

TEST(ScrollViewPhysics, SetPositionClampsAndStops)
{
    auto physics = MakePhysics(300);
    physics.SetPosition(-5);
    EXPECT_EQ(physics.Position(), 0);
    physics.SetPosition(400);
    EXPECT_EQ(physics.Position(), 300);
    EXPECT_FALSE(physics.IsMoving());
    EXPECT_FALSE(physics.Step(Frame)) << "an idle scroller does not move";
}

TEST(ScrollViewPhysics, ContentShorterThanTheViewportHasNoRoomToScroll)
{
    // A negative limit becomes 0, so both bounds coincide and a drag can only stretch and spring
    // back.
    auto physics = MakePhysics(-200, 500);
    EXPECT_EQ(physics.Limit(), 0);
    physics.BeginDrag();
    DragFrames(physics, 50, 4);
    physics.EndDrag();
    StepUntilRest(physics, 600);
    EXPECT_EQ(physics.Position(), 0);
}
