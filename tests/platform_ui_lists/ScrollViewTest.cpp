/*
 * Checks how a scroll view turns its position into a value from 0 to 1, on either axis, and how it
 * recovers when its content shrinks under it. Each test builds its own canvas and sets viewport
 * and content sizes through SizeDelta. The first reads results straight after setting a position,
 * while the second has to run frames, because the return into range is animated.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

using namespace Platform;
using Ui::ScrollView;

TEST(ScrollView, NormalizedPositionRunsFromTheContentStartToItsEndOnBothAxes)
{
    Ui::Canvas canvas;
    canvas.SetScreenSize(375, 667);
    struct Case {
        ScrollView::Axis axis;
        Core::Vector2 viewport, content;
    };
    // Both cases scroll over 1000 - 400 = 600 units along their own axis.
    for (const Case c : { Case { ScrollView::Axis::Vertical, { 300, 400 }, { 0, 1000 } },
             Case { ScrollView::Axis::Horizontal, { 400, 300 }, { 1000, 0 } } }) {
        auto& view = canvas.AddChild<ScrollView>(c.axis);
        view.Transform.SizeDelta = c.viewport;
        view.Content().Transform.SizeDelta = c.content;
        auto& item = view.Content().AddChild<Ui::View>("Item");
        item.Transform.AnchorMin = item.Transform.AnchorMax = item.Transform.Pivot = { 0, 1 };
        item.Transform.SizeDelta = { 10, 10 };

        EXPECT_FLOAT_EQ(view.ScrollRange(), 600);
        EXPECT_EQ(view.NormalizedPosition(), 0);
        const Ui::Rect atStart = item.WorldRect();
        view.SetNormalizedPosition(0.5f);
        EXPECT_FLOAT_EQ(view.ScrollPosition(), 300);
        const Ui::Rect moved = item.WorldRect();
        if (c.axis == ScrollView::Axis::Vertical) {
            EXPECT_FLOAT_EQ(moved.Y - atStart.Y, 300) << "content moves up to show what lies below";
        } else {
            EXPECT_FLOAT_EQ(atStart.X - moved.X, 300) << "content moves left to show what lies right";
        }
        // A value above 1 is clamped, so 7 lands on the end of the range at 600.
        view.SetNormalizedPosition(7);
        EXPECT_EQ(view.NormalizedPosition(), 1);
        EXPECT_FLOAT_EQ(view.ScrollPosition(), 600);
        view.Destroy();
    }
}

TEST(ScrollView, ContentThatShrinksSpringsBackIntoRange)
{
    Ui::Canvas canvas;
    canvas.SetScreenSize(375, 667);
    auto& view = canvas.AddChild<ScrollView>();
    view.Transform.SizeDelta = { 300, 400 };
    view.Content().Transform.SizeDelta.y = 2000;
    // This is the end of the first range, 2000 - 400 = 1600. The shorter content then leaves only
    // 1000 - 400 = 600.
    view.SetScrollPosition(1600);
    view.Content().Transform.SizeDelta.y = 1000;
    // Two seconds of frames, enough for the movement to finish and IsMoving to turn false.
    for (int i = 0; i < 120; ++i)
        canvas.UpdateTree(1.0 / 60);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 600);
    EXPECT_FALSE(view.IsMoving());
}
