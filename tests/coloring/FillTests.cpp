// Taps, batch fills and the outline colour through the real controller.
#include "ColoringFixture.h"

#include <cmath>

namespace Tintara::Testing {
namespace {

using Model::ToolType;

// Adds helpers to look up a segment's fill and to put brush work under a later fill.
class FillTest : public ColoringTest {
protected:
    // The colour is looked up through the segment's Id, whose red and green name the pixel that
    // holds it, so no position inside the segment is needed.
    Color MainOf(int segment)
    {
        return model->GetMainColor(Color::FromColor32(FixturePicture::Segments()[segment].Id));
    }
    // Paints a stroke that covers the middle of segment 0.
    void PaintSegmentZero()
    {
        const Color before = mainColor.CurrentValue();
        const ToolType toolBefore = toolType.CurrentValue();
        SetTool(ToolType::Brush, Green, Green);
        // Runs from pixel column 5 to 15, inside segment 0, which covers 0 to 20. The stroke
        // leaves an undo entry of its own.
        Stroke({ 0.08f, 0.25f }, { 0.24f, 0.25f }, 4);
        SetTool(toolBefore, before, before);
    }
};

TEST_F(FillTest, TapFillsOneSegmentAnimatesAndClearsItsBrushWorkAfterTheAnimation)
{
    PaintSegmentZero();
    const Vector2 painted { 0.16f, 0.25f };
    ASSERT_EQ(PaintPixelAt(painted).a, 255);
    int animations = 0;
    auto subscription = model->AnimateFillCommand.Subscribe([&](const Model::FillAnimationData&) { ++animations; });
    std::vector<int> coloured;
    auto coloredSubscription = colored.Subscribe([&](const int& size) { coloured.push_back(size); });

    SetTool(ToolType::Fill, Red, Red);
    Tap(painted);
    EXPECT_EQ(MainOf(0).ToColor32(), (Color32 { 255, 0, 0, 255 }));
    EXPECT_EQ(MainOf(1).ToColor32(), (Color32 { 255, 255, 255, 255 }));
    EXPECT_EQ(animations, 1);
    // One entry for the brush stroke and one for the fill.
    ASSERT_EQ(book->UndoStack().size(), 2u);
    EXPECT_EQ(book->UndoStack().back().size(), 1u);
    // The command carries the size of the undo stack. The subscription began after the stroke, so
    // only the fill's 2 arrives.
    EXPECT_EQ(coloured, std::vector<int> { 2 });

    // The two waits lie on either side of the animation's end: at about 0.4 s it is still running,
    // at about 0.7 s it is over.
    Advance(0.4);
    EXPECT_EQ(PaintPixelAt(painted).a, 255) << "brush work stays while the fill animates";
    Advance(0.3);
    EXPECT_EQ(PaintPixelAt(painted).a, 0) << "and goes once the animation is over";
}

TEST_F(FillTest, LongPressAndPlainDragFillNothing)
{
    SetTool(ToolType::Fill, Red, Red);
    const Vector2 p = FixturePicture::Segments()[0].Center;
    touches = 1;
    pointerDown.Execute(p);
    // Held without moving for 0.7 s, which counts as a long press, so the release does not fill.
    // Tap holds for one frame only.
    Advance(0.7);
    pointerUp.Execute(p);
    touches = 0;
    Step();
    EXPECT_EQ(MainOf(0).ToColor32(), (Color32 { 255, 255, 255, 255 })) << "long press";

    // Moves by 0.05 * 64 = 3.2 pixels and stays in segment 0, so it is the drag itself that
    // prevents the fill.
    Stroke(p, p + Vector2 { 0.05f, 0 }, 3);
    EXPECT_EQ(MainOf(0).ToColor32(), (Color32 { 255, 255, 255, 255 })) << "drag without batch mode";
    EXPECT_TRUE(book->UndoStack().empty());
}

TEST_F(FillTest, BatchDragFillsEachCrossedSegmentOnceInOneEntry)
{
    SetTool(ToolType::Fill, Red, Red);
    tool->BatchColoring.ForceSetValue(true);
    // Across the bottom row, then back into the first segment.
    Stroke({ 0.1f, 0.25f }, { 0.9f, 0.25f }, 8);
    // The whole drag is one undo entry with one change for each of the three segments, so a single
    // undo takes it all back.
    ASSERT_EQ(book->UndoStack().size(), 1u);
    EXPECT_EQ(book->UndoStack().back().size(), 3u);
    EXPECT_EQ(analytics.MultipleSegments, 1);
    for (int s : { 0, 1, 2 })
        EXPECT_EQ(MainOf(s).ToColor32(), (Color32 { 255, 0, 0, 255 })) << s;

    touches = 1;
    pointerDown.Execute({ 0.1f, 0.25f });
    // In pixels the path is 6, 12, 25, 12 and 3: segment 0, then 1, then 0 again. Both are already
    // red from the first drag, and filling them with the same colour is still recorded.
    for (float x : { 0.2f, 0.4f, 0.2f, 0.05f }) {
        dragged.Execute({ x, 0.25f });
        Step();
    }
    pointerUp.Execute({ 0.05f, 0.25f });
    touches = 0;
    Step();
    EXPECT_EQ(book->UndoStack().back().size(), 2u) << "a segment crossed twice with a solid colour counts once";
}

TEST_F(FillTest, BatchGradientFollowsTheFingerWithoutAnimatingAgain)
{
    SetTool(ToolType::GradientRadial, Red, Blue);
    tool->BatchColoring.ForceSetValue(true);
    int animations = 0;
    auto subscription = model->AnimateFillCommand.Subscribe([&](const Model::FillAnimationData&) { ++animations; });
    const Color segment = Color::FromColor32(FixturePicture::Segments()[0].Id);
    // Ends at pixel 0.3 * 64 = 19.2, still left of the line at 21, so the five drags all refill
    // segment 0.
    Stroke({ 0.05f, 0.25f }, { 0.3f, 0.25f }, 5);
    EXPECT_EQ(animations, 1);
    const Color effect = model->GetEffectColor(segment);
    // Green holds the origin's x. The stroke began at 0.05, so a value above 0.25 can only come
    // from its later part.
    EXPECT_GT(effect.g, 0.25f) << "the origin moved with the finger";
    ASSERT_EQ(book->UndoStack().back().size(), 1u);
    // The recorded original is the white from before the drag, not one of the gradients drawn on
    // the way, so undo returns to the state before the finger went down.
    EXPECT_EQ(book->UndoStack().back()[0].Main.MainColor.Original.ToColor32(), (Color32 { 255, 255, 255, 255 }));
}

TEST_F(FillTest, TapOnOutlineFillsNothingAndLogsNothing)
{
    SetTool(ToolType::Fill, Red, Red);
    LogCapture log;
    // The middle of line column 21, where the segment map holds the line marker instead of a
    // segment.
    Tap({ 21.5f / 64, 0.25f });
    EXPECT_TRUE(book->UndoStack().empty());
    for (const auto& line : log.Lines)
        EXPECT_EQ(line.find("<color"), std::string::npos) << line;
}

TEST_F(FillTest, TapBesideThePictureFillsNothing)
{
    SetTool(ToolType::Fill, Red, Red);
    // One position past the top of the range, one below 0, and one outside on both axes.
    for (const Vector2 beside : { Vector2 { 0.5f, 1.05f }, Vector2 { -0.01f, 0.5f }, Vector2 { 1.2f, -0.3f } }) {
        Tap(beside);
        EXPECT_TRUE(book->UndoStack().empty()) << beside.x << ", " << beside.y;
    }
    Tap({ 0.5f, 1.0f }); // the very edge is still the picture
    EXPECT_EQ(book->UndoStack().size(), 1u);
}

TEST_F(FillTest, VeryFastBatchDragStopsAfterOneHundredSamples)
{
    SetTool(ToolType::Fill, Red, Red);
    tool->BatchColoring.ForceSetValue(true);
    LogCapture log;
    touches = 1;
    // 1.14 picture units in one drag: the samples stop at 1.0, short of the target's segment.
    pointerDown.Execute({ 0.0f, 0.0f });
    // The samples are 0.01 apart, so the hundredth is 1.0 / 1.141 = 0.876 of the way, near (0.88,
    // 0.48). That is row 30, still in segment 2; the target's row 35 lies across the line in
    // segment 5.
    dragged.Execute({ 1.0f, 0.55f });
    pointerUp.Execute({ 1.0f, 0.55f });
    touches = 0;
    Step();
    EXPECT_EQ(log.Count("Failed to paint batch mode in less than 100 samples"), 1);
    ASSERT_EQ(book->UndoStack().size(), 1u) << "what was filled is still recorded";
    EXPECT_EQ(MainOf(2).ToColor32(), (Color32 { 255, 0, 0, 255 }));
    EXPECT_EQ(MainOf(5).ToColor32(), (Color32 { 255, 255, 255, 255 })) << "the target's segment was not reached";
}

TEST_F(FillTest, EdgeOfThePictureFillsTheEdgeSegment)
{
    // x = 1 and y = 1 address the last pixel, not one past it.
    EXPECT_EQ(model->GetSegmentColor({ 1.f, 1.f }).ToColor32(), FixturePicture::Segments()[5].Id);
    EXPECT_EQ(model->GetSegmentColor({ 0.f, 0.f }).ToColor32(), FixturePicture::Segments()[0].Id);
    SetTool(ToolType::Fill, Red, Red);
    Tap({ 1.f, 1.f });
    EXPECT_EQ(MainOf(5).ToColor32(), (Color32 { 255, 0, 0, 255 }));
}

TEST_F(FillTest, ForcedSampleAtTheLastPositionIsFinite)
{
    SetTool(ToolType::GradientLinear, Red, Blue);
    const Vector2 p = FixturePicture::Segments()[2].Center;
    book->OnPointerDown(p);
    // Calls the controller directly to get a second sample at the position of the first. The
    // distance between them is 0, so a direction computed by dividing by it would be NaN and would
    // end up in the stored origin.
    book->Fill(p, true);
    const Color effect = model->GetEffectColor(Color::FromColor32(FixturePicture::Segments()[2].Id));
    EXPECT_TRUE(std::isfinite(effect.g) && std::isfinite(effect.b));
    // The effect map stores 8 bits per channel, so the origin may be off by up to one step.
    EXPECT_NEAR(effect.g, p.x, 1.f / 255);
}

TEST_F(FillTest, OutlineColourFollowsTheToolAndRecordsRealChangesOnly)
{
    const Color original = model->GetOutlineColor();
    std::vector<int> coloured;
    auto coloredSubscription = colored.Subscribe([&](const int& size) { coloured.push_back(size); });
    // Selecting this tool writes the outline colour into mainColor. That write must not count as a
    // change, which is why the stack is still empty two lines further down.
    toolType.SetCurrentValue(ToolType::Outlines);
    EXPECT_EQ(mainColor.CurrentValue(), original) << "selecting Outlines shows the outline colour";
    mainColor.SetCurrentValue(original);
    EXPECT_TRUE(book->UndoStack().empty()) << "the same colour records nothing";

    // With Outlines selected, a new main colour takes effect at once, without a tap.
    mainColor.SetCurrentValue(Red);
    EXPECT_EQ(model->GetOutlineColor().ToColor32(), (Color32 { 255, 0, 0, 255 }));
    ASSERT_EQ(book->UndoStack().size(), 1u);
    EXPECT_EQ(coloured, std::vector<int> { 1 }) << "an outline change is colouring too";
    Tap({ 0.3f, 0.3f });
    EXPECT_EQ(book->UndoStack().size(), 1u) << "pointer events do nothing with Outlines";

    // Undo sets the outline colour and mainColor together. The redo afterwards still brings red
    // back, so that write to mainColor does not discard the redo step.
    book->Undo();
    EXPECT_EQ(model->GetOutlineColor(), original);
    EXPECT_EQ(mainColor.CurrentValue(), original) << "the selected colour follows the undo";
    book->Redo();
    EXPECT_EQ(model->GetOutlineColor().ToColor32(), (Color32 { 255, 0, 0, 255 }));
}

} // namespace
} // namespace Tintara::Testing
