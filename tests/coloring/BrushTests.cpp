// Brush strokes through the real controller and the paint layer.
#include "ColoringFixture.h"

#include <cmath>

namespace Tintara::Testing {
namespace {

using Model::ToolType;

// Gives each test a red brush to start with.
class BrushTest : public ColoringTest {
protected:
    void SetUp() override
    {
        ColoringTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it is tested here before
        // the tool is touched.
        if (!IsSkipped())
            SetTool(ToolType::Brush, Red, Red);
    }
    // Needs a stroke that was recorded: it reads the first element of the newest undo entry.
    const Coloring::ColoringUndoStep& LastStep() { return book->UndoStack().back().front().Main; }
};

// The stroke runs from 0.16 to 0.5 across the outline near 0.336. The pixel at 0.25 is on the
// starting side and must be painted in both cases; the one at 0.45 lies beyond and is painted only
// when crossing is on.
TEST_F(BrushTest, StrokeStaysInItsSegmentUnlessCrossingIsOn)
{
    struct Case {
        bool IgnoreSegments;
        int AlphaInNextSegment;
    };
    for (const Case c : { Case { false, 0 }, Case { true, 255 } }) {
        LoadPicture();
        ignoreSegments.SetCurrentValue(c.IgnoreSegments);
        Stroke({ 0.16f, 0.25f }, { 0.5f, 0.25f }, 6);
        EXPECT_EQ(PaintPixelAt({ 0.25f, 0.25f }).a, 255) << c.IgnoreSegments;
        EXPECT_EQ(PaintPixelAt({ 0.45f, 0.25f }).a, c.AlphaInNextSegment) << c.IgnoreSegments;
        EXPECT_EQ(LastStep().IgnoreSegments, c.IgnoreSegments);
    }
}

// The stroke layer's memory goes back once the finger has been off the picture a quarter of a second;
// strokes in quicker succession keep it, so a new stroke does not wait for a fresh layer.
TEST_F(BrushTest, TheStrokeLayerIsFreedAQuarterSecondAfterTheLastStrokeAndKeptBetweenQuickOnes)
{
    SetTool(ToolType::Brush, { 0.2f, 0.6f, 0.9f, 0.5f }, { 0.2f, 0.6f, 0.9f, 0.5f });
    const auto& layer = model->TempPaintTexture.CurrentValue();
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->IsCreated()) << "no stroke yet";
    Stroke({ 0.05f, 0.25f }, { 0.3f, 0.25f }, 3);
    ASSERT_TRUE(layer->IsCreated());
    const auto held = Device().TexturesInUse();
    Advance(0.15);
    Stroke({ 0.05f, 0.2f }, { 0.3f, 0.2f }, 3);
    EXPECT_EQ(Device().TexturesInUse().Textures, held.Textures) << "the same layer serves the next stroke";
    // Shows that the second stroke restarts the wait: at least 0.30 s have now passed since the
    // first one, more than a quarter second, yet the layer is still there. The next 0.15 s bring
    // the pause after the second stroke to 0.30 s, which frees it.
    Advance(0.15);
    EXPECT_TRUE(layer->IsCreated());
    Advance(0.15);
    EXPECT_FALSE(layer->IsCreated());
    // The total was taken while the layer existed, so it must fall by exactly one layer of 512 by
    // 512 pixels at four bytes each, 1,048,576 bytes.
    EXPECT_EQ(Device().TexturesInUse().Bytes, held.Bytes - 512 * 512 * 4);
    EXPECT_GT(model->GetPaintMapColor({ 0.2f, 0.25f }).ToColor32().a, 0) << "the strokes stay painted";
}

TEST_F(BrushTest, StrokeStartingOnAnOutlinePaintsNothing)
{
    // Crossing is on so that the segment limit cannot be what keeps the pixel at 0.45 blank.
    ignoreSegments.SetCurrentValue(true);
    Stroke({ 21.5f / 64, 0.25f }, { 0.5f, 0.25f }, 4);
    EXPECT_TRUE(book->UndoStack().empty());
    EXPECT_EQ(PaintPixelAt({ 0.45f, 0.25f }).a, 0);
}

TEST_F(BrushTest, DistanceSamplingStampsOneSpacingApartAndCarriesTheRest)
{
    const Vector2 start { 0.05f, 0.2f };
    book->OnPointerDown(start);
    book->OnDragged(start + Vector2 { 0.21f, 0 });
    book->OnDragged(start + Vector2 { 0.25f, 0 });
    book->PaintWithBrushStrokeEnded();
    const auto& positions = LastStep().Positions;
    ASSERT_EQ(positions.size(), 12u) << "10 stamps for 0.21, the carried 0.01 plus 0.04 gives 2 more";
    // The count alone would not reveal a lost remainder, since a drag of 0.04 holds two spacings
    // of 0.02 by itself. The eleventh stamp would then fall 0.23 from the start instead of 0.22,
    // and this loop would catch the wider gap. Positions are in units of 1/512, so one spacing is
    // 10.24.
    for (std::size_t i = 1; i < positions.size(); ++i)
        EXPECT_NEAR((positions[i] - positions[i - 1]).Length(), 0.02f * 512, 0.01f);
}

TEST_F(BrushTest, ZoomingInHalvesStampsAndDoublesTheirDensity)
{
    struct Case {
        float CameraSize;
        std::size_t Stamps;
    };
    // A drag of 0.205 holds 10.25 spacings of 0.02, or 20.5 of 0.01. Both lie clear of a whole
    // number, so float rounding cannot change the count. The expected inverse sizes are 0.8 and
    // 1.6.
    for (const Case c : { Case { 18.f, 10 }, Case { 9.f, 20 } }) {
        currentZoom.SetCurrentValue(c.CameraSize);
        const Vector2 start { 0.05f, 0.2f };
        book->OnPointerDown(start);
        book->OnDragged(start + Vector2 { 0.205f, 0 });
        book->PaintWithBrushStrokeEnded();
        EXPECT_EQ(LastStep().Positions.size(), c.Stamps) << c.CameraSize;
        // The inverse size doubles: stamps cover half as many pixels.
        EXPECT_FLOAT_EQ(LastStep().BrushSize, (1.f / 1.25f) * (18.f / c.CameraSize));
    }
}

TEST_F(BrushTest, SingleTapLeavesOneStampAtTheTap)
{
    const Vector2 p { 0.16f, 0.25f };
    Tap(p);
    ASSERT_EQ(book->UndoStack().size(), 1u);
    ASSERT_EQ(LastStep().Positions.size(), 1u);
    // Stored positions are scaled by 512, so the tap is expected at 81.92, 128.
    EXPECT_NEAR(LastStep().Positions[0].x, p.x * 512, 1e-3f);
    EXPECT_NEAR(LastStep().Positions[0].y, p.y * 512, 1e-3f);
    EXPECT_EQ(PaintPixelAt(p), (Color32 { 255, 0, 0, 255 }));
}

TEST_F(BrushTest, ForcedStampAtTheLastPositionIsADot)
{
    const Vector2 p { 0.16f, 0.25f };
    book->OnPointerDown(p);
    // The stamp is forced at the point where the pointer went down, so the distance moved is zero.
    // A direction found by dividing by that length would be NaN, which the finite check below
    // would catch.
    book->PaintWithBrush(p, book->ZoomAdjustedBrushSize(), tool->SelectedBrush->BrushTexture,
        book->ZoomAdjustedBrushMinDistance(), false, true);
    book->PaintWithBrushStrokeEnded();
    const Vector2 stamp = LastStep().Positions.at(0);
    EXPECT_TRUE(std::isfinite(stamp.x) && std::isfinite(stamp.y));
    EXPECT_NEAR(stamp.x, p.x * 512, 1e-3f);
}

TEST_F(BrushTest, TimeBrushStampsAtItsRateWhileHeldStill)
{
    tool->SelectedBrush->SamplingType = Model::ColoringBrush::BrushSamplingType::Time;
    tool->SelectedBrush->SamplesPerSecond = 10;
    const Vector2 p { 0.16f, 0.25f };
    touches = 1;
    pointerDown.Execute(p);
    // One second at ten samples a second gives ten stamps, and the release adds one. Twelve is
    // accepted too, as one more tick may fit at the edge of the interval.
    Advance(1.0);
    pointerUp.Execute(p);
    touches = 0;
    Step();
    const auto stamps = LastStep().Positions.size();
    EXPECT_TRUE(stamps == 11u || stamps == 12u) << stamps << " = ten a second plus the release dot";
}

TEST_F(BrushTest, PatternBrushTintsUnlessWhite)
{
    auto pattern = Texture::Create(4, 4, Platform::Gfx::TextureFormat::RGBA8);
    pattern->Fill({ 200, 100, 50, 255 });
    // A copy is changed, so the brush selected by the fixture keeps its own settings.
    auto brush = std::make_shared<Model::ColoringBrush>(*tool->SelectedBrush);
    brush->TextureBrush = true;
    brush->BrushTexture = pattern;
    brush->BrushSize = 18.f / 4;
    tool->SelectedBrush = brush;
    struct Case {
        Color Tint;
        Color32 Expected;
    };
    // The expected colours are the channel products: white leaves 200, 100, 50 as it is, while
    // blue keeps only the 50. The second tap lands on the paint of the first, so it must also
    // cover what is there. A difference of 1 allows for rounding.
    for (const Case c : { Case { White, { 200, 100, 50, 255 } }, Case { Blue, { 0, 0, 50, 255 } } }) {
        SetTool(ToolType::TextureBrush, c.Tint, c.Tint);
        Tap({ 0.16f, 0.25f });
        const Color32 painted = PaintPixelAt({ 0.16f, 0.25f });
        EXPECT_NEAR(painted.r, c.Expected.r, 1);
        EXPECT_NEAR(painted.g, c.Expected.g, 1);
        EXPECT_NEAR(painted.b, c.Expected.b, 1);
        EXPECT_EQ(LastStep().ToolType, ToolType::TextureBrush);
    }
}

TEST_F(BrushTest, PatternStaysInUseWhileAnUndoOrRedoEntryPaintsWithIt)
{
    auto pattern = Texture::Create(4, 4, Platform::Gfx::TextureFormat::RGBA8);
    pattern->Fill({ 200, 100, 50, 255 });
    const auto pen = tool->SelectedBrush;
    auto brush = std::make_shared<Model::ColoringBrush>(*pen);
    brush->TextureBrush = true;
    brush->BrushTexture = pattern;
    tool->SelectedBrush = brush;
    SetTool(ToolType::TextureBrush, White, White);
    // Selecting the pattern brush does not count as use; the tap below does, because it leaves an
    // undo entry.
    EXPECT_FALSE(book->UsesTexture(pattern));
    Tap({ 0.16f, 0.25f });
    EXPECT_TRUE(book->UsesTexture(pattern));
    book->Undo();
    EXPECT_TRUE(book->UsesTexture(pattern)) << "a redo can still paint with it";
    // Going back to the plain brush matters: another pattern stroke would put the texture in use
    // again and hide whether the redo entry was dropped.
    tool->SelectedBrush = pen;
    SetTool(ToolType::Brush, Red, Red);
    Tap({ 0.5f, 0.25f });
    EXPECT_FALSE(book->UsesTexture(pattern)) << "the new stroke emptied the redo history";
}

TEST_F(BrushTest, PatternStrokeBeforeItsPatternArrivedPaintsNothing)
{
    // BrushTexture is left unset, so the brush asks for a pattern but has none to paint with. The
    // stroke must then leave neither paint nor an undo entry.
    auto brush = std::make_shared<Model::ColoringBrush>();
    brush->TextureBrush = true;
    brush->BrushSize = 1.f;
    tool->SelectedBrush = brush;
    SetTool(ToolType::TextureBrush, White, White);
    Stroke({ 0.1f, 0.25f }, { 0.2f, 0.25f }, 3);
    EXPECT_TRUE(book->UndoStack().empty());
    EXPECT_EQ(PaintPixelAt({ 0.15f, 0.25f }).a, 0);
}

// Scale, alpha and offset vary from stamp to stamp, so a redo can match only if it uses recorded
// values rather than drawing new ones. That is why the step must hold one alpha and one size for
// each position.
TEST_F(BrushTest, RandomisedStrokeReplaysExactlyFromItsUndoEntry)
{
    auto& brush = *tool->SelectedBrush;
    brush.AdvancedBrush = true;
    brush.MinMaxScale = Brelk::Variables::AnimationCurve::Linear(0, 0.6f, 1, 1.4f);
    brush.MinMaxAlpha = Brelk::Variables::AnimationCurve::Linear(0, 0.3f, 1, 0.9f);
    brush.MinMaxOffset = Brelk::Variables::AnimationCurve::Linear(0, 0.f, 1, 0.02f);
    brush.ScaleByOffsetEnabled = true;
    brush.ScaleByOffset = Brelk::Variables::AnimationCurve::Linear(0, 1.f, 1, 0.5f);
    Stroke({ 0.05f, 0.25f }, { 0.3f, 0.25f }, 5);
    const auto& step = LastStep();
    ASSERT_TRUE(step.AdvancedBrush);
    EXPECT_EQ(step.Alphas.size(), step.Positions.size());
    EXPECT_EQ(step.BrushSizes.size(), step.Positions.size());
    // Cloned so that undo and redo cannot alter the copy used for comparison.
    const auto before = model->GetCurrentPaintMap()->Clone();

    book->Undo();
    EXPECT_EQ(PaintPixelAt({ 0.15f, 0.25f }).a, 0);
    book->Redo();
    const auto after = model->GetCurrentPaintMap();
    int differing = 0;
    for (int y = 0; y < after->Height(); ++y)
        for (int x = 0; x < after->Width(); ++x) {
            const Color32 a = before->GetPixel(x, y), b = after->GetPixel(x, y);
            // Each differing pixel adds one. Differences of 1 are ignored as rounding, and red is
            // compared only where the first image has some alpha, since the colour of a fully
            // transparent pixel does not show.
            differing += std::abs(a.a - b.a) > 1 || (a.a > 0 && std::abs(a.r - b.r) > 1);
        }
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace Tintara::Testing
