/*
 * Feeds a DragableView pointer states made by hand and checks when a gesture counts as a drag and
 * which distances it reports. Each Update is one frame: the first one starts the gesture, the
 * following ones move it, and a frame without touch or held button ends it and publishes the
 * total. The fixture collects moves, totals and the drag flag in lists that the tests compare.
 */
#include "palettes/ui/controls/DragableView.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Game::Src::Palettes::UI::DragableView;
using Game::Src::UI::SnapReusableScrollList::IPointerState;
using Platform::Core::Vector2;

// Pointer state set by hand, one frame at a time.
class FakePointer : public IPointerState {
public:
    Vector2 MousePosition() const override { return Mouse; }
    bool MouseButtonHeld() const override { return Held; }
    bool MouseButtonPressedThisFrame() const override { return Pressed; }
    int TouchCount() const override { return static_cast<int>(Touches.size()); }
    Touch GetTouch(int index) const override { return Touches.at(static_cast<std::size_t>(index)); }

    Vector2 Mouse;
    bool Held = false, Pressed = false;
    std::vector<Touch> Touches;
};

struct DragFixture : ::testing::Test {
    DragFixture()
    {
        moved = view.OnDragMoved().Subscribe([this](const float& up) { moves.push_back(up); });
        finished = view.OnDragFinished().Subscribe([this](const float& total) { totals.push_back(total); });
    }
    // One finger along the screen points (pixels, rows growing downwards), one point a frame, then lifted.
    void Finger(const std::vector<Vector2>& path)
    {
        // The last field is true for the first point alone and marks the start of the touch, as
        // Pressed does for the mouse.
        pointer.Touches = { { 3, path.front(), true } };
        view.Update(0);
        for (std::size_t i = 1; i < path.size(); ++i) {
            pointer.Touches = { { 3, path[i], false } };
            view.Update(0);
            // Recorded after each move, so a path of n points leaves n - 1 flags.
            dragging.push_back(view.IsDragging);
        }
        pointer.Touches.clear();
        view.Update(0);
    }

    FakePointer pointer;
    DragableView view { pointer };
    std::vector<float> moves, totals;
    std::vector<bool> dragging;
    Platform::Rx::Subscription moved, finished;
};

TEST_F(DragFixture, APathWithinEightPixelsIsNoDrag)
{
    // Three moves of 2 pixels make a path of 6, which stays under the limit of 8.
    Finger({ { 100, 100 }, { 102, 100 }, { 102, 102 }, { 100, 102 } });
    EXPECT_FALSE(view.IsDragging) << "a tap that wobbles still selects";
    // The end of the gesture is published even when it never became a drag.
    ASSERT_EQ(totals.size(), 1u);
}

TEST_F(DragFixture, ALongerPathBecomesADragFromTheNextMove)
{
    // Path lengths after each move: 5, 10, 15; the third move sees more than 8 and marks the drag.
    Finger({ { 100, 100 }, { 100, 105 }, { 100, 110 }, { 100, 115 } });
    // The limit is compared with the path walked before the current move: the second move sees 5
    // and the third sees 10.
    EXPECT_EQ(dragging, (std::vector<bool> { false, false, true }));
}

TEST_F(DragFixture, TheTotalIsSignedWithUpPositive)
{
    // Rows 400, 450, 520 and 550 give -50, -70 and -30, together -150; the 2 pixels sideways add
    // nothing.
    Finger({ { 50, 400 }, { 50, 450 }, { 52, 520 }, { 52, 550 } });
    EXPECT_EQ(moves, (std::vector<float> { -50, -70, -30 }));
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_FLOAT_EQ(totals[0], -150.f) << "a swipe down is negative, whatever way the screen's rows run";
    moves.clear();
    totals.clear();
    // The second gesture starts from zero: 400 to 300 is +100, with nothing left over from the
    // -150 before.
    Finger({ { 50, 400 }, { 50, 300 } });
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_FLOAT_EQ(totals[0], 100.f);
}

TEST_F(DragFixture, TheMouseMakesTheSameGesture)
{
    pointer.Mouse = { 10, 100 };
    pointer.Held = pointer.Pressed = true;
    view.Update(0);
    // Pressed is true for one frame only, while Held stays on until the release.
    pointer.Pressed = false;
    for (float y : { 110.f, 130.f, 160.f }) {
        pointer.Mouse = { 10, y };
        view.Update(0);
    }
    EXPECT_TRUE(view.IsDragging);
    pointer.Held = false;
    view.Update(0);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_FLOAT_EQ(totals[0], -60.f);
}

} // namespace
