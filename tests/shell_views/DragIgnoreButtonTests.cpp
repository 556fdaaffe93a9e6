/*
 * Feeds pointer events through a real event system and canvas to check that a button clicks on a
 * tap but not after a drag. The tests read a counter subscribed to the button's click stream. The
 * last one puts a second button in a scroll view, where a drag must also move the list.
 */
#include "platform/input/PointerEvent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollView.h"
#include "shell/ui/views/DragIgnoreButton.h"

#include <gtest/gtest.h>

namespace {

using Game::Src::UI::Common::DragIgnoreButton;
using Phase = Platform::Input::PointerEvent::Phase;

// The canvas is 375 x 667 pixels at scale 1; the button sits in the middle.
struct DragIgnoreButtonTest : ::testing::Test {
    Platform::Ui::Canvas canvas;
    Platform::Ui::EventSystem events { canvas };
    DragIgnoreButton& button = canvas.AddChild<DragIgnoreButton>();
    int clicks = 0;
    // Declared last, so it is destroyed before the counter its callback writes to.
    Platform::Rx::Subscription accepted = button.OnClickStream().Subscribe([this](const auto&) { ++clicks; });

    void Pointer(Phase phase, float x, float y)
    {
        events.Process(Platform::Input::PointerEvent { phase, -1, { x, y } });
    }
};

TEST_F(DragIgnoreButtonTest, ATapClicks)
{
    Pointer(Phase::Down, 187, 333);
    Pointer(Phase::Move, 190, 335);
    Pointer(Phase::Up, 190, 335);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DragIgnoreButtonTest, ADragThatStartsAndEndsOnTheButtonDoesNotClick)
{
    // The pointer goes 55 pixels right but ends only 10 across and 7 down from the press, so the
    // release position alone would not show the drag.
    Pointer(Phase::Down, 160, 333);
    Pointer(Phase::Move, 215, 333);
    Pointer(Phase::Move, 170, 340);
    Pointer(Phase::Up, 170, 340);
    EXPECT_EQ(clicks, 0);

    // The next press starts clean.
    Pointer(Phase::Down, 187, 333);
    Pointer(Phase::Up, 187, 333);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DragIgnoreButtonTest, AScrollingParentStillTakesTheDrag)
{
    auto& scroll = canvas.AddChild<Platform::Ui::ScrollView>();
    scroll.Transform.Stretch();
    scroll.Content().Transform.SizeDelta.y = 2000;
    auto& inList = scroll.Content().AddChild<DragIgnoreButton>();
    int listClicks = 0;
    auto subscription = inList.OnClickStream().Subscribe([&](const auto&) { ++listClicks; });
    // The fixture's own button also sits mid-canvas, where the presses land, so it is switched
    // off.
    button.SetActive(false);
    const float before = scroll.Content().Transform.AnchoredPosition.y;

    Pointer(Phase::Down, 187, 333);
    Pointer(Phase::Move, 187, 300);
    Pointer(Phase::Move, 187, 250);
    Pointer(Phase::Up, 187, 250);

    EXPECT_EQ(listClicks, 0);
    EXPECT_NE(scroll.Content().Transform.AnchoredPosition.y, before);
}

} // namespace
