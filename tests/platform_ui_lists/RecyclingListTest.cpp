/*
 * Runs a recycling list on a canvas with a fake data source and checks which cells are shown,
 * where they sit, how their views are reused, and how jumps, drags, flings and the wheel move the
 * scroll position. The list asks the source for cell count, sizes and views; the source takes a
 * free view from the list or makes one, and logs both. A played frame steps the tween manager
 * first and then the canvas.
 */
#include "platform/ui/RecyclingList.h"

#include "AllocationCounter.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

using namespace Platform;
using Ui::RecyclingList;

namespace {

// Counts the calls it gets from the list. Index is written by the source, so tests can compare it
// with what the list itself reports for the view.
class CellView : public Ui::View, public Ui::IRecyclingListCell {
public:
    CellView()
        : View("Cell")
    {
    }
    int Index = -1;
    int Refreshes = 0;
    int Recycles = 0;
    void RefreshCellView() override { ++Refreshes; }
    void OnRecycled() override { ++Recycles; }
};

// Asked logs each request for a view and Made only the views created, so reuse shows as Asked
// growing while Made stands still.
class FakeSource : public Ui::IRecyclingListDataSource {
public:
    std::vector<float> Sizes;
    int Made = 0;
    std::vector<int> Asked;

    int GetNumberOfCells(RecyclingList&) override { return static_cast<int>(Sizes.size()); }
    float GetCellSize(RecyclingList&, int index) override { return Sizes[index]; }
    Ui::View& GetCellView(RecyclingList& list, int index) override
    {
        Asked.push_back(index);
        CellView* cell = list.GetReusableCell<CellView>("cell");
        if (!cell) {
            auto made = std::make_unique<CellView>();
            // Taken before the move, which leaves `made` empty while the list keeps the view
            // alive.
            cell = made.get();
            list.AddReusableCell(std::move(made), "cell");
            ++Made;
        }
        // Set on both paths, since a reused view still carries the index of its last cell.
        cell->Index = index;
        return *cell;
    }
};

// A 300 x 400 list in the middle of a 375 x 667 canvas (scale 1).
class RecyclingListTest : public testing::Test {
protected:
    RecyclingListTest()
    {
        canvas.SetScreenSize(375, 667);
        list.Transform.SizeDelta = { 300, 400 };
        list.DataSource = &source;
    }

    // Replaces sizes and spacing but leaves insets and scroll position alone, so a test can reload
    // halfway through.
    void Reload(int count, float size = 100, float spacing = 0)
    {
        source.Sizes.assign(count, size);
        list.Spacing = spacing;
        list.ReloadData();
    }

    // Recycled views stay in the content as inactive children, so the active flag tells shown
    // cells from spare ones.
    std::vector<CellView*> Shown() const
    {
        std::vector<CellView*> shown;
        for (const auto& child : list.Content().Children())
            if (auto* cell = dynamic_cast<CellView*>(child.get()); cell && cell->IsActiveSelf())
                shown.push_back(cell);
        return shown;
    }

    // A set, because reuse may leave the children in another order than their indexes.
    std::set<int> ShownIndexes() const
    {
        std::set<int> indexes;
        for (CellView* cell : Shown())
            indexes.insert(cell->Index);
        return indexes;
    }

    // Plays frames of 1/60 s. Tweens go first so that the canvas update sees the position they
    // have just written.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            tweens.Update(1.0 / 60);
            canvas.UpdateTree(1.0 / 60);
        }
    }

    Ui::Canvas canvas;
    Tween::TweenManager tweens;
    FakeSource source;
    // Owned by the canvas and built with the tween manager, so it must be declared after both.
    RecyclingList& list = canvas.AddChild<RecyclingList>(tweens);
};

// Press comes first here, but the event takes position before press.
Ui::PointerEventData DragData(Core::Vector2 press, Core::Vector2 position, Core::Vector2 delta)
{
    return { -1, position, press, delta, true };
}

} // namespace

TEST_F(RecyclingListTest, OnlyVisibleCellsExistAndSitInOrderFromTheTop)
{
    list.ListInsets = { 10, 20, 30, 0 };
    Reload(50, 100, 10);
    EXPECT_EQ(ShownIndexes(), (std::set<int> { 0, 1, 2, 3 })); // 30 + 4 x 110 covers 400
    const Ui::Rect viewport = list.WorldRect();
    for (CellView* cell : Shown()) {
        const Ui::Rect rect = cell->WorldRect();
        // Y grows upwards, so cell tops are measured down from the viewport's top edge. Cell 2 has
        // its top 30 + 220 = 250 below it.
        EXPECT_FLOAT_EQ(rect.Y + rect.Height, viewport.Y + viewport.Height - 30 - cell->Index * 110.f) << cell->Index;
        EXPECT_FLOAT_EQ(rect.Height, 100);
        EXPECT_FLOAT_EQ(rect.X, viewport.X + 10);
        EXPECT_FLOAT_EQ(rect.Width, 300 - 30);
    }
    EXPECT_FLOAT_EQ(list.ScrollRange(), 30 + 50 * 100 + 49 * 10 - 400);
}

TEST_F(RecyclingListTest, ScrollingReusesAHandfulOfViewsAndShowsTheRightCells)
{
    Reload(1000, 100);
    // 37 shares no factor with 100, so the steps stop at many different offsets within a cell.
    for (int position = 0; position <= static_cast<int>(list.ScrollRange()); position += 37) {
        list.SetScrollPosition(static_cast<float>(position));
        const int first = position / 100;
        // A cell that starts exactly at the viewport's end does not count: at 100 the last is 499
        // / 100 = 4, at 101 it is 5.
        const int last = std::min(999, (position + 399) / 100);
        std::set<int> expected;
        for (int i = first; i <= last; ++i)
            expected.insert(i);
        ASSERT_EQ(ShownIndexes(), expected) << "at " << position;
        for (CellView* cell : Shown())
            ASSERT_EQ(list.DataIndexOf(*cell), cell->Index);
    }
    EXPECT_LE(source.Made, 5) << "a 400 high viewport over 100 high cells needs at most 5 views";
    EXPECT_EQ(list.CellViewCount(), source.Made);
    int recycles = 0;
    for (const auto& child : list.Content().Children())
        recycles += static_cast<CellView&>(*child).Recycles;
    // Each request puts one view on show, and each showing has either ended in one recycle or
    // still goes on, so the two sums must agree.
    EXPECT_EQ(recycles + static_cast<int>(Shown().size()), static_cast<int>(source.Asked.size()));
}

TEST_F(RecyclingListTest, ReloadKeepsThePositionWithinTheNewContentAndRecyclesEverything)
{
    Reload(100, 100);
    list.SetScrollPosition(2000);
    Reload(100, 100);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 2000);
    EXPECT_EQ(ShownIndexes(), (std::set<int> { 20, 21, 22, 23 }));
    Reload(10, 100);
    // Ten cells of 100 less the viewport of 400 leave a range of 600, so 2000 is cut down to that.
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 600);
    EXPECT_EQ(ShownIndexes(), (std::set<int> { 6, 7, 8, 9 }));
    Reload(0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 0);
}

TEST_F(RecyclingListTest, JumpsPutTheCellWhereAskedAndClampTheirIndex)
{
    Reload(20, 100, 10); // content 20 x 100 + 19 x 10 = 2190, range 1790
    struct Case {
        int index;
        float scrollerOffset, cellOffset;
        bool useSpacing;
        float expected;
    };
    // Cell 5 starts at 5 x 110 = 550. Centred, its middle at 600 less half the viewport gives 400;
    // with spacing, half of 10 comes off and leaves 545. Cell 19 starts at 2090, beyond the range,
    // so it ends at 1790.
    const Case cases[] = {
        { 5, 0, 0, false, 550 },
        { 5, 0.5f, 0.5f, false, 400 },
        { 5, 0, 0, true, 545 },
        { -3, 0, 0, false, 0 },
        { 19, 0, 0, false, 1790 },
        { 500, 0.5f, 0.5f, false, 1790 },
    };
    for (const Case& c : cases) {
        list.JumpToDataIndex(c.index, c.scrollerOffset, c.cellOffset, c.useSpacing, false);
        EXPECT_FLOAT_EQ(list.ScrollPosition(), c.expected) << "index " << c.index;
    }
    list.JumpToDataIndex(5, 0, 0, false, false);
    EXPECT_TRUE(ShownIndexes().contains(5));
    EXPECT_FALSE(ShownIndexes().contains(0));
}

TEST_F(RecyclingListTest, JumpWithNoCellsDoesNothing)
{
    Reload(0);
    list.JumpToDataIndex(0, 0.5f, 0.5f, true, false);
    list.JumpToDataIndex(-1, 0.5f, 0.5f, true, true);
    // Gives an animated jump half a second in which it would show itself.
    Frames(30);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 0);
    EXPECT_FALSE(tweens.AnyActive());
}

TEST_F(RecyclingListTest, AnimatedJumpMovesThroughTheTweenAndADragTakesOver)
{
    Reload(100, 100);
    std::vector<float> scrolled;
    auto subscription = list.OnScrolled().Subscribe([&](const float& p) { scrolled.push_back(p); });
    list.JumpDuration = 0.3;
    list.JumpToDataIndex(30, 0, 0, false, true);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 0) << "an animated jump starts on the next frame";
    // 0.15 s is about half of the jump, so the position must lie strictly between start and
    // target.
    Frames(9);
    EXPECT_GT(list.ScrollPosition(), 0);
    EXPECT_LT(list.ScrollPosition(), 3000);
    // 29 frames make about 0.48 s, well past the duration of 0.3.
    Frames(20);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 3000);
    EXPECT_TRUE(ShownIndexes().contains(30));
    EXPECT_GT(scrolled.size(), 5u);
    EXPECT_FLOAT_EQ(scrolled.back(), 3000);

    list.JumpToDataIndex(0, 0, 0, false, true);
    Frames(3);
    const float caught = list.ScrollPosition();
    ASSERT_TRUE(list.OnBeginDrag(DragData({ 0, 0 }, { 0, 20 }, { 0, 20 })));
    // Long enough for the jump to have finished if it were still running.
    Frames(30);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), caught) << "the drag stops the animation";
}

TEST_F(RecyclingListTest, FlingKeepsScrollingAfterReleaseAndSettlesInside)
{
    Reload(100, 100);
    ASSERT_TRUE(list.OnBeginDrag(DragData({ 0, 0 }, { 0, 12 }, { 0, 12 })));
    for (int i = 0; i < 10; ++i) {
        list.OnDrag(DragData({ 0, 0 }, { 0, 12.f + 30 * i }, { 0, 30 }));
        Frames(1);
    }
    // Ten moves of 30 add up to 300. The list follows the deltas, and the 12 units that began the
    // drag do not scroll.
    const float atRelease = list.ScrollPosition();
    EXPECT_FLOAT_EQ(atRelease, 300) << "finger up moves the content up";
    list.OnEndDrag(DragData({ 0, 0 }, { 0, 300 }, { 0, 0 }));
    Frames(30);
    EXPECT_GT(list.ScrollPosition(), atRelease + 200) << "inertia carries on";
    // Ten seconds, for the fling to die out.
    Frames(600);
    EXPECT_FALSE(list.IsMoving());
    EXPECT_LE(list.ScrollPosition(), list.ScrollRange());
    const auto shown = ShownIndexes();
    EXPECT_TRUE(shown.contains(static_cast<int>(list.ScrollPosition() / 100)));
}

TEST_F(RecyclingListTest, DragAcrossTheAxisIsLeftToTheParent)
{
    Reload(100, 100);
    // Mostly sideways, so a vertical list refuses the drag; the next one runs mostly along its
    // axis and is taken.
    EXPECT_FALSE(list.OnBeginDrag(DragData({ 0, 0 }, { 15, 4 }, { 15, 4 })));
    EXPECT_TRUE(list.OnBeginDrag(DragData({ 0, 0 }, { 4, -15 }, { 4, -15 })));
}

TEST_F(RecyclingListTest, WheelScrollsTowardsTheStartWhenRolledUp)
{
    Reload(100, 100);
    list.SetScrollPosition(1000);
    EXPECT_TRUE(list.OnScroll({ 0, 0 }, 1));
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 1000 - list.WheelStep);
    list.OnScroll({ 0, 0 }, -3);
    // One step back and then three forward leave the position two steps beyond 1000.
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 1000 + 2 * list.WheelStep);
    Reload(2, 100);
    EXPECT_FALSE(list.OnScroll({ 0, 0 }, 1)) << "content that fits leaves the wheel to the parent";
}

TEST_F(RecyclingListTest, RefreshReachesOnlyTheShownCells)
{
    Reload(100, 100);
    list.SetScrollPosition(1000);
    list.RefreshActiveCellViews();
    // Looks at hidden views too, so a refresh that reached a recycled one would show as 1 instead
    // of 0.
    for (const auto& child : list.Content().Children()) {
        auto& cell = static_cast<CellView&>(*child);
        EXPECT_EQ(cell.Refreshes, cell.IsActiveSelf() ? 1 : 0) << cell.Index;
    }
}

TEST_F(RecyclingListTest, HorizontalListLaysCellsOutLeftToRight)
{
    // Shares the source with the fixture's list, which is never reloaded here and so shows no
    // cells of its own.
    auto& row = canvas.AddChild<RecyclingList>(tweens, RecyclingList::Axis::Horizontal);
    row.Transform.SizeDelta = { 300, 100 };
    row.ListInsets = { 5, 0, 10, 10 };
    row.Spacing = 10;
    row.DataSource = &source;
    source.Sizes.assign(10, 90);
    row.ReloadData();
    row.SetScrollPosition(205);
    const Ui::Rect viewport = row.WorldRect();
    int shown = 0;
    for (const auto& child : row.Content().Children()) {
        auto& cell = static_cast<CellView&>(*child);
        if (!cell.IsActiveSelf())
            continue;
        ++shown;
        const Ui::Rect rect = cell.WorldRect();
        // Cells are 90 + 10 = 100 apart after the inset of 5, so cell 2 starts at 205, right on
        // the viewport's left edge.
        EXPECT_FLOAT_EQ(rect.X, viewport.X + 5 + cell.Index * 100.f - 205) << cell.Index;
        EXPECT_FLOAT_EQ(rect.Height, 80);
    }
    EXPECT_EQ(shown, 3); // cells 2..4 overlap 205..505; cell 5 starts at 505
}

TEST_F(RecyclingListTest, IdleFramesAllocateNothing)
{
    Reload(100, 100);
    list.SetScrollPosition(500);
    Frames(5);
    {
        // Proves that the counter works; if it were dead, the zero expected below would pass
        // without meaning anything.
        Tintara::Testing::AllocationScope check;
        auto probe = std::make_unique<int>(1);
        ASSERT_EQ(check.Allocations(), 1u) << "the counter sees allocations";
    }
    Tintara::Testing::AllocationScope scope;
    // Updates the list directly, so only its own idle work is measured and not that of the canvas
    // or the tweens.
    for (int i = 0; i < 100; ++i)
        list.Update(1.0 / 60);
    EXPECT_EQ(scope.Allocations(), 0u);
}
