#include "platform/ui/RecyclingListLayout.h"

#include <gtest/gtest.h>
#include <initializer_list>

using Platform::Ui::RecyclingListLayout;
using Range = RecyclingListLayout::Range;

namespace {

// Insets 20 before and 30 after, spacing 10: cells start at 20, 130, 190, 390.
RecyclingListLayout MakeLayout(std::initializer_list<float> sizes = { 100, 50, 190, 100 })
{
    RecyclingListLayout layout;
    layout.Reset(10, 20, 30);
    for (float size : sizes)
        layout.Add(size);
    return layout;
}

} // namespace

TEST(RecyclingListLayout, CellsFollowTheInsetWithSpacingBetween)
{
    const auto layout = MakeLayout();
    ASSERT_EQ(layout.Count(), 4);
    const float starts[] = { 20, 130, 190, 390 };
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(layout.CellStart(i), starts[i]) << i;
    EXPECT_FLOAT_EQ(layout.CellSize(2), 190);
    EXPECT_FLOAT_EQ(layout.ContentSize(), 520);
    EXPECT_FLOAT_EQ(layout.MaxScroll(200), 320);
    EXPECT_FLOAT_EQ(layout.MaxScroll(600), 0);
}

TEST(RecyclingListLayout, EmptyListHasOnlyItsInsets)
{
    const auto layout = MakeLayout({});
    EXPECT_FLOAT_EQ(layout.ContentSize(), 50);
    EXPECT_TRUE(layout.VisibleRange(0, 500).Empty());
    EXPECT_EQ(layout.JumpTarget(3, 100, 0.5f, 0.5f, false), 0);
}

TEST(RecyclingListLayout, VisibleRangeHoldsEveryCellOverlappingTheViewport)
{
    const auto layout = MakeLayout();
    struct Case {
        float position, viewport;
        Range expected;
    };
    const Case cases[] = {
        { 0, 10, { 0, -1 } }, // only the start inset is visible
        { 0, 21, { 0, 0 } }, { 0, 130, { 0, 0 } }, // the viewport ends where cell 1 starts
        { 0, 131, { 0, 1 } }, { 119, 100, { 0, 2 } }, // the last unit of cell 0
        { 120, 10, { 1, 0 } }, // inside the spacing after cell 0: nothing
        { 125, 100, { 1, 2 } }, { 300, 1000, { 2, 3 } }, { 490, 30, { 4, 3 } }, // past the last cell
    };
    for (const Case& c : cases) {
        const Range range = layout.VisibleRange(c.position, c.viewport);
        if (c.expected.Empty())
            EXPECT_TRUE(range.Empty()) << c.position << "+" << c.viewport;
        else
            EXPECT_EQ(range, c.expected) << c.position << "+" << c.viewport;
    }
}

TEST(RecyclingListLayout, JumpTargetsAlignTheCellPointWithTheViewportPointWithinTheScrollRange)
{
    const auto layout = MakeLayout(); // max scroll 320 for a viewport of 200
    struct Case {
        int index;
        float scrollerOffset, cellOffset;
        bool useSpacing;
        float expected;
    };
    const Case cases[] = {
        { 1, 0, 0, false, 130 }, // start of cell 1 at the top
        { 2, 0.5f, 0.5f, false, 185 }, // middle of cell 2 (285) in the middle of the viewport
        { 2, 0, 0, true, 185 }, // half the spacing above cell 2
        { 2, 1, 1, true, 185 }, // end of cell 2 plus half a spacing at the viewport's end
        { 0, 0.5f, 0.5f, false, 0 }, // clamped at the start
        { 3, 0, 0, false, 320 }, // clamped at the end
        { -4, 0, 0, false, 20 }, // index clamped to the first cell
        { 99, 0, 0, false, 320 }, // index clamped to the last cell
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(layout.JumpTarget(c.index, 200, c.scrollerOffset, c.cellOffset, c.useSpacing), c.expected)
            << "index " << c.index << " offsets " << c.scrollerOffset << "/" << c.cellOffset;
}
