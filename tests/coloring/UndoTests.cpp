// Undo, redo, burning into the base and autosave.
#include "ColoringFixture.h"

namespace Tintara::Testing {
namespace {

using Model::ToolType;

// Adds strokes and fills by segment number to the shared fixture. The tests judge brush work by
// the alpha of a paint pixel, 255 where a stroke lies and 0 where it is cleared or undone, and
// fills by the segment's main colour.
class UndoTest : public ColoringTest {
protected:
    // One short stroke in the middle of a segment.
    void StrokeIn(int segment)
    {
        const Vector2 c = FixturePicture::Segments()[segment].Center;
        Stroke(c - Vector2 { 0.03f, 0 }, c + Vector2 { 0.03f, 0 }, 2);
    }
    Color32 MainOf(int segment)
    {
        // A segment is looked up by its id, which is itself a colour, so it goes to the model as a
        // Color and the answer comes back as bytes to compare exactly.
        return model->GetMainColor(Color::FromColor32(FixturePicture::Segments()[segment].Id)).ToColor32();
    }
    void BatchFillBottomRow(Color color)
    {
        SetTool(ToolType::Fill, color, color);
        tool->BatchColoring.ForceSetValue(true);
        // One stroke across the row fills segments 0, 1 and 2 as a single history entry. Batch
        // mode goes off afterwards so that later strokes are plain ones.
        Stroke({ 0.1f, 0.25f }, { 0.9f, 0.25f }, 8);
        tool->BatchColoring.ForceSetValue(false);
    }
};

TEST_F(UndoTest, LowTierBurnsTheSixthStrokesOldestIntoTheBase)
{
    int burnt = 0;
    auto subscription = book->OnUndoChangeAppliedToBase().Subscribe([&](const auto&) { ++burnt; });
    SetTool(ToolType::Brush, Red, Red);
    EXPECT_EQ(book->MaxUndoSteps(), 5);
    // Six strokes against a limit of five: the first leaves the history and is burnt, which
    // announces one change.
    for (int segment = 0; segment < 6; ++segment)
        StrokeIn(segment);
    Step();
    EXPECT_EQ(book->UndoStack().size(), 5u);
    EXPECT_EQ(burnt, 1);
    for (int i = 0; i < 5; ++i)
        book->Undo();
    EXPECT_EQ(PaintPixelAt(FixturePicture::Segments()[0].Center).a, 255) << "the burnt stroke stays";
    for (int segment = 1; segment < 6; ++segment)
        EXPECT_EQ(PaintPixelAt(FixturePicture::Segments()[segment].Center).a, 0) << segment;
    book->Undo();
    EXPECT_EQ(PaintPixelAt(FixturePicture::Segments()[0].Center).a, 255) << "nothing left to undo";
}

TEST_F(UndoTest, BurningAnEntryOfThreePairsPublishesThreePairs)
{
    std::vector<Coloring::ColoringUndoStepPair> burnt;
    auto subscription = book->OnUndoChangeAppliedToBase().Subscribe([&](const auto& pair) { burnt.push_back(pair); });
    BatchFillBottomRow(Red);
    SetTool(ToolType::Brush, Blue, Blue);
    // The batch fill plus five strokes make six entries, one over the limit, so the fill is burnt
    // as one entry but announced once per segment, three times.
    for (int segment = 0; segment < 5; ++segment)
        StrokeIn(segment);
    Step();
    EXPECT_EQ(book->UndoStack().size(), 5u);
    ASSERT_EQ(burnt.size(), 3u);
    for (const auto& pair : burnt)
        EXPECT_EQ(pair.Main.ToolType, ToolType::Fill);
}

TEST_F(UndoTest, UndoOfABatchFillRestoresColoursAndBrushPixelsAndRedoDoesNotAnimate)
{
    SetTool(ToolType::Brush, Green, Green);
    StrokeIn(1);
    const Vector2 painted = FixturePicture::Segments()[1].Center;
    BatchFillBottomRow(Red);
    // A fill does not clear the brush pixels at once but leaves a pending clearing; a second is
    // enough for it to run.
    Advance(1.0);
    EXPECT_EQ(PaintPixelAt(painted).a, 0) << "the fill cleared the brush work";

    int animations = 0;
    // Subscribed after the fill, so its own animation is not counted and the zero below covers
    // both the undo and the redo.
    auto subscription = model->AnimateFillCommand.Subscribe([&](const Model::FillAnimationData&) { ++animations; });
    book->Undo();
    for (int s : { 0, 1, 2 })
        EXPECT_EQ(MainOf(s), (Color32 { 255, 255, 255, 255 })) << s;
    EXPECT_EQ(PaintPixelAt(painted).a, 255) << "the brush work is back";
    EXPECT_EQ(analytics.UndoClicks, std::vector<int> { 1 });

    book->Redo();
    for (int s : { 0, 1, 2 })
        EXPECT_EQ(MainOf(s), (Color32 { 255, 0, 0, 255 })) << s;
    EXPECT_EQ(PaintPixelAt(painted).a, 0);
    EXPECT_EQ(animations, 0);
}

TEST_F(UndoTest, UndoRightAfterAFillKeepsTheBrushPixelsItBroughtBack)
{
    SetTool(ToolType::Brush, Green, Green);
    StrokeIn(0);
    SetTool(ToolType::Fill, Red, Red);
    Tap(FixturePicture::Segments()[0].Center);
    ASSERT_EQ(book->PendingClearingsCount(), 1u);
    book->Undo();
    EXPECT_EQ(book->PendingClearingsCount(), 0u);
    // Long enough for the clearing to have run, had the undo left it in place.
    Advance(1.0);
    EXPECT_EQ(PaintPixelAt(FixturePicture::Segments()[0].Center).a, 255);
}

TEST_F(UndoTest, NewStrokeAfterAnUndoEmptiesRedo)
{
    SetTool(ToolType::Brush, Red, Red);
    StrokeIn(0);
    Step();
    EXPECT_TRUE(undoAvailable.CurrentValue());
    book->Undo();
    Step();
    EXPECT_TRUE(redoAvailable.CurrentValue());
    EXPECT_FALSE(undoAvailable.CurrentValue());
    StrokeIn(1);
    Step();
    EXPECT_TRUE(book->RedoStack().empty());
    EXPECT_FALSE(redoAvailable.CurrentValue());
}

TEST_F(UndoTest, HistoryLengthFollowsTheDeviceTier)
{
    using Tier = DeviceTierDetector::Tier;
    const std::pair<Tier, int> cases[]
        = { { Tier::High, 20 }, { Tier::Medium, 10 }, { Tier::Low, 5 }, { Tier::VeryLow, 3 } };
    for (const auto& [t, steps] : cases) {
        DeviceTierDetector detector(nullptr, t);
        // Shares the fixture's variables and commands with the existing book; only its step limit
        // is read before it goes out of scope.
        ColoringBook other({ undo, redo, undoAvailable, redoAvailable, *tool, *model, currentZoom, referenceZoom,
            detector, dragged, pointerDown, pointerUp, ignoreSegments, colored, analytics, frames, [] { return 0; } });
        EXPECT_EQ(other.MaxUndoSteps(), steps);
    }
}

TEST_F(UndoTest, AutosaveWaitsForTwoQuietSecondsAfterEnoughChanges)
{
    // A fill weighs 3 and a brush stroke 1: four taps make 12, three strokes bring 15 and the save
    // falls due. ChangesCount counts actions without weight, 4 + 3 = 7.
    SetTool(ToolType::Fill, Red, Red);
    for (int i = 0; i < 4; ++i)
        Tap(FixturePicture::Segments()[i].Center);
    EXPECT_FALSE(book->AutoSavePending()) << "12 of 15";
    SetTool(ToolType::Brush, Blue, Blue);
    for (int i = 0; i < 3; ++i)
        StrokeIn(5);
    EXPECT_TRUE(book->AutoSavePending()) << "15 of 15";
    EXPECT_EQ(model->ChangesCount, 7);

    touches = 1;
    // Time with a finger down does not count: the two seconds start when it lifts, so 1.9 is too
    // short and another 0.2 reaches 2.1.
    Advance(3.0);
    EXPECT_TRUE(service.SavedAll.empty()) << "never while a finger is down";
    touches = 0;
    Advance(1.9);
    EXPECT_TRUE(service.SavedAll.empty());
    Advance(0.2);
    ASSERT_EQ(service.SavedAll.size(), 1u);
    EXPECT_EQ(service.SavedAll[0].Mode, Game::Src::Services::ITexturesLoadService::SaveMode::Async);
    EXPECT_FALSE(book->AutoSavePending());
    // The save starts the count afresh, so no second one follows without new changes.
    Advance(5.0);
    EXPECT_EQ(service.SavedAll.size(), 1u);
}

// A click from a tool or a fast finger lands its press and release in one frame, so no frame ever
// sees a finger down: its change still counts and is saved.
TEST_F(UndoTest, ClicksWithinOneFrameAreSavedLikeAnyChange)
{
    SetTool(ToolType::Fill, Red, Red);
    // Five fills of weight 3 reach 15; the index wraps, so the fifth goes to segment 0 again.
    for (int i = 0; i < 5; ++i) {
        pointerDown.Execute(FixturePicture::Segments()[i % 4].Center);
        pointerUp.Execute(FixturePicture::Segments()[i % 4].Center);
        Step();
    }
    ASSERT_TRUE(book->AutoSavePending());
    Advance(2.1);
    ASSERT_EQ(service.SavedAll.size(), 1u);
    EXPECT_EQ(service.SavedPreviews.size(), 1u) << "the preview goes with every autosave";
}

// Work under the change threshold, or changes that never leave a quiet moment, are saved at the
// latest a few seconds after the oldest unsaved one: a kill loses at most the last ten seconds.
TEST_F(UndoTest, EveryChangeIsSavedWithinTheUnsavedLimit)
{
    SetTool(ToolType::Fill, Red, Red);
    Tap(FixturePicture::Segments()[0].Center);
    EXPECT_FALSE(book->AutoSavePending()) << "3 of 15";
    // Half a second short of the limit nothing is saved; 0.6 more passes it by 0.1.
    Advance(ColoringBook::UnsavedSecondsLimit - 0.5);
    EXPECT_TRUE(service.SavedAll.empty());
    Advance(0.6);
    ASSERT_EQ(service.SavedAll.size(), 1u);
    EXPECT_EQ(service.SavedPreviews.size(), 1u);

    // A tap every second, never two quiet seconds: still saved in time, once per limit.
    SetTool(ToolType::Brush, Blue, Blue);
    for (int second = 0; second < 20; ++second) {
        StrokeIn(second % 4);
        Advance(1.0);
    }
    // One save came before the loop, so twenty seconds of strokes may add two or three.
    EXPECT_GE(service.SavedAll.size(), 3u);
    EXPECT_LE(service.SavedAll.size(), 4u);
    EXPECT_EQ(service.SavedPreviews.size(), service.SavedAll.size());
}

TEST_F(UndoTest, FiveStrokesAloneDoNotAskForASave)
{
    SetTool(ToolType::Brush, Red, Red);
    for (int i = 0; i < 5; ++i)
        StrokeIn(i);
    EXPECT_FALSE(book->AutoSavePending());
    // Five strokes weigh 5 of 15, and three seconds are too short for the limit on unsaved changes
    // to force a save.
    Advance(3.0);
    EXPECT_TRUE(service.SavedAll.empty());
}

TEST_F(UndoTest, PrepareForQuitRunsPendingClearingsAndDropsTheAutosave)
{
    SetTool(ToolType::Brush, Green, Green);
    StrokeIn(0);
    SetTool(ToolType::Fill, Red, Red);
    // With the stroke the weight is 1 + 5 x 3 = 16, past the 15 that makes an autosave due.
    for (int i = 0; i < 5; ++i)
        Tap(FixturePicture::Segments()[0].Center);
    ASSERT_TRUE(book->AutoSavePending());
    book->PrepareForQuit();
    EXPECT_EQ(book->PendingClearingsCount(), 0u);
    EXPECT_EQ(PaintPixelAt(FixturePicture::Segments()[0].Center).a, 0);
    // Past the two quiet seconds, so a save still due would show.
    Advance(3.0);
    EXPECT_TRUE(service.SavedAll.empty());
}

// The app sent to the background saves at once: the fill's pending clearing runs first, the
// picture stays open and its autosave stays due.
TEST_F(UndoTest, PendingClearingsRunBeforeABackgroundSave)
{
    SetTool(ToolType::Brush, Green, Green);
    StrokeIn(0);
    SetTool(ToolType::Fill, Red, Red);
    for (int i = 0; i < 5; ++i)
        Tap(FixturePicture::Segments()[0].Center);
    // Only the clearings run here; PrepareForQuit would drop the autosave as well.
    book->RunPendingClearings();
    EXPECT_EQ(book->PendingClearingsCount(), 0u);
    EXPECT_EQ(PaintPixelAt(FixturePicture::Segments()[0].Center).a, 0);
    EXPECT_TRUE(book->AutoSavePending());
}

TEST_F(UndoTest, PendingWorkEndsWithTheController)
{
    SetTool(ToolType::Brush, Green, Green);
    StrokeIn(0);
    SetTool(ToolType::Fill, Red, Red);
    for (int i = 0; i < 5; ++i)
        Tap(FixturePicture::Segments()[0].Center);
    ASSERT_TRUE(book->AutoSavePending());
    // Destroyed with a clearing and an autosave both waiting; frames go on, and neither may run
    // once the controller is gone. The stroke therefore keeps its alpha of 255.
    book.reset();
    Advance(3.0);
    EXPECT_EQ(PaintPixelAt(FixturePicture::Segments()[0].Center).a, 255) << "no clearing ran after the controller";
    EXPECT_TRUE(service.SavedAll.empty()) << "no autosave ran after the controller";
}

} // namespace
} // namespace Tintara::Testing
