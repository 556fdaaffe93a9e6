/*
 * Tests the looping list as a user meets it: dragging, flinging, snapping, jumping and resizing. A
 * drag moves the content, a release lets it coast or snap, and a finished snap or jump reports the
 * cell index once. Content position falls as the row moves left, and the row is endless, so
 * positions are checked through the loop's layout. Most tests reload and settle first, then
 * subscribe, so that events from the reload stay out of their lists.
 */
#include "AllocationCounter.h"
#include "SnapListFixture.h"
#include "platform/core/Log.h"

#include <string>

using namespace SnapListTesting;

namespace {

// Runs the same fixture with snapping on any movement turned on, where a short drag is enough to
// step to the next cell.
class SnapAnyMovementTest : public SnapListTest {
protected:
    SnapAnyMovementTest()
        : SnapListTest(true)
    {
    }
};

} // namespace

TEST_F(SnapListTest, LoopOfFiveCellsWrapsFromTheLastBackToTheFirst)
{
    ReloadAndSettle();
    EXPECT_FLOAT_EQ(list.LoopLayout().LoopLength(), 550);
    // The content is 39 loops long, 21450 units.
    EXPECT_FLOAT_EQ(list.LoopLayout().ContentRectSize(), 550 * 39);
    EXPECT_EQ(list.CurrentIndex(), 0);
    EXPECT_NEAR(CellCentre(0), 50, 0.01f) << "the reload centres the current cell";
    ExpectCellsMatchTheLoop();

    // Drag left past cell 4, a little at a time.
    Press(CenterX);
    for (int step = 1; step <= 60; ++step) {
        MoveTo(CenterX - 10.f * step);
        ExpectCellsMatchTheLoop();
    }
    // 600 units: cell 4 has gone by and cell 0 comes next, 110 to the right of where cell 4 was.
    const float cell0 = CellCentre(0);
    ASSERT_FALSE(std::isnan(cell0));
    // The sum is 0: cell 0 is centred on the viewport's left edge, with its right half showing.
    EXPECT_NEAR(cell0, 50 - 600 + 550, 0.01f);
    EXPECT_LE(cells.Made, 4) << "a 100-wide viewport needs few views";
}

TEST_F(SnapListTest, FarDragsEitherWayKeepShowingTheRightCells)
{
    ReloadAndSettle();
    for (const float step : { -500.f, 500.f }) {
        Press(CenterX);
        float x = CenterX;
        // The distance is longer than the whole content of 39 loops, so the list has to move its
        // content back by whole loops during the drag. Each step is also wider than the viewport,
        // so no cell can simply stay in view.
        for (int i = 0; i < 50; ++i) { // 25000 units, over 45 loops
            x += step;
            MoveTo(x);
            ExpectCellsMatchTheLoop();
        }
        Release();
        Frames(60);
        ExpectCellsMatchTheLoop();
        EXPECT_NEAR(CellCentre(list.CurrentIndex()), 50, 0.01f);
    }
}

TEST_F(SnapAnyMovementTest, ReleaseAfterMoreThanThirtyUnitsStepsToTheNeighbour)
{
    struct Case {
        float fingerTravel; // negative: to the left
        int expected;
    };
    // Exactly 30 units is not enough, while 31 is. Moving right from cell 0 wraps round to cell 4.
    const Case cases[] = { { -31, 1 }, { 31, 4 }, { -30, 0 }, { 30, 0 }, { -5, 0 } };
    for (const Case& c : cases) {
        // The case before may have ended on another cell, and the reload brings the row back to
        // cell 0.
        ReloadAndSettle();
        ASSERT_EQ(list.CurrentIndex(), 0);
        std::vector<int> snapped;
        auto subscription = list.OnSnapCompleted().Subscribe([&](const int& i) { snapped.push_back(i); });
        Press(CenterX);
        MoveTo(CenterX + c.fingerTravel);
        Release();
        Frames(30);
        // Comparing the whole list shows that the snap is reported once, even when the row returns
        // to the cell it started from.
        EXPECT_EQ(snapped, std::vector<int> { c.expected }) << "finger travel " << c.fingerTravel;
        EXPECT_EQ(list.CurrentIndex(), c.expected);
        EXPECT_NEAR(CellCentre(c.expected), 50, 0.01f);
    }
}

TEST_F(SnapListTest, FlingCoastsWithDecayingSpeedThenSnaps)
{
    ReloadAndSettle();
    std::vector<int> snapped;
    auto subscription = list.OnSnapCompleted().Subscribe([&](const int& i) { snapped.push_back(i); });
    Press(CenterX);
    for (int i = 1; i <= 20; ++i)
        MoveTo(CenterX - 8.f * i); // 480 units per second to the left
    const float atRelease = list.ContentPosition();
    Release();
    std::vector<float> steps;
    float previous = atRelease;
    for (int i = 0; i < 5; ++i) {
        Frame();
        // Content position falls as the row moves left, so previous minus current is a positive
        // distance.
        steps.push_back(previous - list.ContentPosition());
        previous = list.ContentPosition();
    }
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GT(steps[i], 0) << "still coasting";
        EXPECT_LT(steps[i], steps[i - 1]) << "slower each frame";
    }
    // Five frames after the release the row is still coasting, and a snap is reported only when it
    // has finished.
    EXPECT_TRUE(snapped.empty());
    Frames(60);
    ASSERT_EQ(snapped.size(), 1u);
    // The test does not fix which cell the fling ends on, only that the reported one is current
    // and centred.
    EXPECT_EQ(snapped[0], list.CurrentIndex());
    EXPECT_NEAR(CellCentre(snapped[0]), 50, 0.01f);
}

TEST_F(SnapListTest, SlowReleaseSnapsAtOnce)
{
    ReloadAndSettle();
    Press(CenterX);
    // Twenty units are less than half of the 110 from one cell to the next, so cell 0 is still the
    // nearest.
    MoveTo(CenterX - 20);
    Frames(60); // the finger rests: the smoothed speed falls below the threshold
    std::vector<int> snapped;
    auto subscription = list.OnSnapCompleted().Subscribe([&](const int& i) { snapped.push_back(i); });
    Release();
    Frames(20);
    EXPECT_EQ(snapped, std::vector<int> { 0 });
    EXPECT_NEAR(CellCentre(0), 50, 0.01f);
}

TEST_F(SnapListTest, PressOnAnArrowOrOutsideTheListDoesNotDrag)
{
    auto& arrow = canvas.AddChild<Platform::Ui::View>("Left arrow");
    arrow.Transform.SizeDelta = { 30, 80 };
    // A width of 30 centred at -35 covers -50 to -20 from the middle, so the first press below, at
    // -40, lands on the arrow. The second press is 100 away vertically, beyond the list's half
    // height of 40.
    arrow.Transform.AnchoredPosition = { -35, 0 }; // over the list's left 30 units
    list.SetIgnoreAreas(&arrow, nullptr);
    ReloadAndSettle();
    const float start = list.ContentPosition();
    for (const Vector2 press : { Vector2 { CenterX - 40, CenterY }, Vector2 { CenterX, CenterY - 100 } }) {
        pointer.Mouse = press;
        pointer.Held = true;
        pointer.PressedThisFrame = true;
        Frame();
        for (int i = 1; i <= 10; ++i) {
            pointer.Mouse = { press.x - 10.f * i, press.y };
            Frame();
        }
        Release();
        // Compared exactly, since a refused press must not move the content at all.
        EXPECT_EQ(list.ContentPosition(), start);
    }
    // A press held from before the list saw it does not start a drag either.
    pointer.Mouse = { CenterX, CenterY };
    // PressedThisFrame stays false here. A drag starts only on the frame of the press, so a button
    // that is merely held is ignored.
    pointer.Held = true;
    Frame();
    MoveTo(CenterX - 60);
    EXPECT_EQ(list.ContentPosition(), start);
    Release();
}

TEST_F(SnapListTest, TouchDragFollowsTheFirstFinger)
{
    ReloadAndSettle();
    const float start = list.ContentPosition();
    // The ids 7 and 9 differ from the indices 0 and 1, as a finger's id need not match its place
    // in the list.
    pointer.Touches = { { 7, { CenterX, CenterY }, true } };
    Frame();
    pointer.Touches[0].Position.x -= 20;
    pointer.Touches.push_back({ 9, { CenterX + 50, CenterY }, true });
    Frame();
    pointer.Touches[1].Position.x += 100; // the second finger is ignored
    Frame();
    // Only the first finger's 20 units count; the second finger's 100 would show up here if it
    // were followed.
    EXPECT_FLOAT_EQ(list.ContentPosition(), start - 20);
    pointer.Touches.clear();
    Frames(120); // coasts until the speed falls under 20
    EXPECT_NEAR(CellCentre(list.CurrentIndex()), 50, 0.01f) << "released, the row snaps";
}

TEST_F(SnapListTest, JumpsTakeTheShortWayRoundAndReportOnce)
{
    ReloadAndSettle();
    std::vector<int> snapped;
    auto subscription = list.OnSnapCompleted().Subscribe([&](const int& i) { snapped.push_back(i); });

    // The last argument turns the animation on. Without it the jump is complete, and reported,
    // before the call returns.
    list.JumpToDataIndex(4, 0.5f, 0.5f, false, false);
    EXPECT_EQ(snapped, std::vector<int> { 4 }) << "at once when not animated";
    Frame();
    EXPECT_EQ(list.CurrentIndex(), 4);

    const float before = list.ContentPosition();
    // From 4 to 0 is one step of 110 to the right or four steps, 440, to the left, so the content
    // should move by 110.
    list.JumpToDataIndex(0, 0.5f, 0.5f, false, true); // one to the right, across the loop's end
    EXPECT_EQ(snapped.size(), 1u) << "not before the animation ends";
    // Six frames are 0.1 s, still inside the animation. The ten after them bring it to about 0.27
    // s, past its end.
    Frames(6);
    EXPECT_EQ(snapped.size(), 1u);
    Frames(10);
    EXPECT_EQ(snapped, (std::vector<int> { 4, 0 }));
    EXPECT_FLOAT_EQ(list.ContentPosition(), before - 110);
    EXPECT_NEAR(CellCentre(0), 50, 0.01f);

    list.JumpToDataIndex(4, 0.5f, 0.5f, false, true); // back: one to the left
    Frames(20);
    EXPECT_FLOAT_EQ(list.ContentPosition(), before);

    // A jump replaced before it ends reports only the later one.
    snapped.clear();
    list.JumpToDataIndex(2, 0.5f, 0.5f, false, true);
    Frames(3);
    // The jump to 2 is only three frames old. Replacing it must also drop its report, or listeners
    // would hear of a cell the row never settled on.
    list.JumpToDataIndex(3, 0.5f, 0.5f, false, true);
    Frames(20);
    EXPECT_EQ(snapped, std::vector<int> { 3 });
}

TEST_F(SnapListTest, NoCellsNoJumpAndOutOfRangeGoesToTheFirst)
{
    cells.Count = 0;
    list.ReloadData();
    EXPECT_EQ(list.CurrentIndex(), -1);
    std::vector<int> snapped;
    auto subscription = list.OnSnapCompleted().Subscribe([&](const int& i) { snapped.push_back(i); });
    // With no cells the current index is -1, and passing it straight back must do nothing. The
    // valid-looking index 0 in the next call is ignored as well.
    list.JumpToDataIndex(list.CurrentIndex(), 0.5f, 0.5f, true, true);
    list.JumpToDataIndex(0, 0.5f, 0.5f, true, false);
    Press(CenterX);
    MoveTo(CenterX - 50);
    Release();
    Frames(30);
    EXPECT_TRUE(snapped.empty());
    EXPECT_EQ(cells.Made, 0);

    cells.Count = 3;
    ReloadAndSettle();
    snapped.clear();
    // With three cells the valid indices are 0 to 2. Both 7 and -2 go to cell 0, and each jump
    // sends its own report.
    list.JumpToDataIndex(7, 0.5f, 0.5f, false, false);
    list.JumpToDataIndex(-2, 0.5f, 0.5f, false, false);
    EXPECT_EQ(snapped, (std::vector<int> { 0, 0 }));
}

TEST_F(SnapListTest, OneCellIgnoresInput)
{
    cells.Count = 1;
    ReloadAndSettle();
    const float start = list.ContentPosition();
    // A drag of 50 would move a row of several cells; with a single cell there is nowhere to go,
    // and the position stays exactly the same.
    Press(CenterX);
    MoveTo(CenterX - 50);
    Release();
    EXPECT_EQ(list.ContentPosition(), start);
    EXPECT_NEAR(CellCentre(0), 50, 0.01f);
}

TEST_F(SnapListTest, JumpWhileInputIsOffStillShowsTheTargetCell)
{
    ReloadAndSettle();
    // Turning interaction off must stop only the pointer. The jump's movement and the placing of
    // cells have to go on, or the target would arrive as an empty space.
    list.UserInteractionEnabled = false;
    list.JumpToDataIndex(2, 0.5f, 0.5f, true, true);
    Frames(20);
    EXPECT_NEAR(CellCentre(2), 50, 0.01f);
    ExpectCellsMatchTheLoop();
}

TEST_F(SnapListTest, ScrollEventsFollowTheContent)
{
    ReloadAndSettle();
    std::vector<float> scrolled;
    auto subscription = list.OnScrolled().Subscribe([&](const float& p) { scrolled.push_back(p); });
    Frames(10);
    EXPECT_TRUE(scrolled.empty()) << "no events at rest";
    Press(CenterX);
    // Half a unit is too small to report. The next move brings the total to 5 and gives one event,
    // carrying the position at that moment.
    MoveTo(CenterX - 0.5f);
    EXPECT_TRUE(scrolled.empty()) << "moves within the threshold are not reported";
    MoveTo(CenterX - 5);
    ASSERT_EQ(scrolled.size(), 1u);
    EXPECT_FLOAT_EQ(scrolled[0], list.ContentPosition());
    Release();
}

TEST_F(SnapListTest, ResizedViewportReloads)
{
    ReloadAndSettle();
    std::vector<std::string> warnings;
    auto sink = Platform::Core::Log::AddSink([&](Platform::Core::LogLevel level, std::string_view line) {
        if (level == Platform::Core::LogLevel::Warning)
            warnings.emplace_back(line);
    });
    list.Transform.SizeDelta.x = 200;
    Frames(30);
    // One warning in thirty frames shows that the list reloads once for the new size and not on
    // each frame.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("This should only happen in edge cases"), std::string::npos);
    EXPECT_FLOAT_EQ(list.LoopLayout().ViewportSize(), 200);
    // The viewport is now 200 wide, so its middle is at 100 instead of 50.
    EXPECT_NEAR(CellCentre(list.CurrentIndex()), 100, 0.01f);
}

TEST_F(SnapListTest, IdleFramesAllocateNothing)
{
    ReloadAndSettle();
    // Counting starts after the reload, which has to build views. Update is called directly, so
    // that only the list's own work is measured.
    Tintara::Testing::AllocationScope scope;
    for (int i = 0; i < 100; ++i)
        list.Update(FrameTime);
    EXPECT_EQ(scope.Allocations(), 0u);
}
