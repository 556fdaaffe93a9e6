/*
 * Feeds pointer events into the state that a scrolling list polls once per frame. Process applies
 * events as they arrive, and EndFrame ends the frame, clearing what is true for one frame only
 * while held buttons and fingers stay.
 */
#include "shell/ui/snap_list/PointerState.h"

#include <gtest/gtest.h>

using Game::Src::UI::SnapReusableScrollList::PointerState;
using Phase = Platform::Input::PointerEvent::Phase;

TEST(PointerState, MousePressCountsForOneFrameAndHoldsUntilUp)
{
    PointerState state;
    // The id -1 stands for the mouse, so this press adds no touch.
    state.Process({ Phase::Down, -1, { 10, 20 } });
    EXPECT_TRUE(state.MouseButtonHeld());
    EXPECT_TRUE(state.MouseButtonPressedThisFrame());
    EXPECT_EQ(state.TouchCount(), 0);
    state.EndFrame();
    state.Process({ Phase::Move, -1, { 30, 40 } });
    EXPECT_FALSE(state.MouseButtonPressedThisFrame());
    EXPECT_EQ(state.MousePosition(), (Platform::Core::Vector2 { 30, 40 }));
    state.Process({ Phase::Up, -1, { 30, 40 } });
    EXPECT_FALSE(state.MouseButtonHeld());
}

TEST(PointerState, FingersKeepTheirOrderAndLeaveOnUpOrCancel)
{
    PointerState state;
    state.Process({ Phase::Down, 0, { 1, 1 } });
    state.Process({ Phase::Down, 1, { 2, 2 } });
    // Ends the frame in which fingers 0 and 1 began, so only finger 2, which lands after it, still
    // counts as new.
    state.EndFrame();
    state.Process({ Phase::Down, 2, { 3, 3 } });
    state.Process({ Phase::Move, 1, { 5, 5 } });
    ASSERT_EQ(state.TouchCount(), 3);
    EXPECT_FALSE(state.GetTouch(1).BeganThisFrame);
    EXPECT_TRUE(state.GetTouch(2).BeganThisFrame);
    EXPECT_EQ(state.GetTouch(1).Position, (Platform::Core::Vector2 { 5, 5 }));
    state.Process({ Phase::Up, 0, { 1, 1 } });
    state.Process({ Phase::Cancel, 2, { 3, 3 } });
    ASSERT_EQ(state.TouchCount(), 1);
    // Index and finger id are different things: once finger 0 has gone, finger 1 moves up to index
    // 0.
    EXPECT_EQ(state.GetTouch(0).FingerId, 1);
    EXPECT_FALSE(state.MouseButtonHeld());
}
