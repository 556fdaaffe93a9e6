// The combine shader against the CPU colour rule, pixel for pixel.
#include "ColoringFixture.h"

namespace Tintara::Testing {
namespace {

using Model::ToolType;

// Puts different fill kinds side by side in one picture, so a single render exercises the shader's
// branches for them together.
class CombineShaderTest : public ColoringTest {
protected:
    // Every segment filled with another kind; taps off-centre so gradients have a visible origin.
    void FillEverySegment()
    {
        struct Case {
            ToolType Tool;
            Color Main, Secondary;
            Vector2 Offset;
        };
        // Entry i belongs to segment i, and each offset keeps the tap inside that segment. For
        // segment 1 the tap is at (0.4, 0.3), pixel column 25 of 22 to 41. For segment 4 the
        // offset cancels the centre's y and gives exactly 0.75, the edge between rows 47 and 48.
        // Its smallest size, 1/255, is 64 / 255 = 0.25 pixels.
        const Case cases[] = {
            { ToolType::Fill, Red, Red, { 0, 0 } },
            { ToolType::GradientRadial, Red, Blue, { -0.1f, 0.05f } },
            { ToolType::GradientLinear, Green, Blue, { 0.1f, 0 } },
            { ToolType::AnimatedGradientRadial, Blue, Red, { 0.05f, -0.1f } },
            // The segment of size 0: its gradient is a quarter pixel wide, so the origin sits between pixel centres.
            { ToolType::GradientRadial, Green, Red, { 0.f, 0.75f - 48.5f / 64 } },
            { ToolType::AnimatedGradientLinear, Red, Green, { -0.05f, 0 } },
        };
        const auto segments = FixturePicture::Segments();
        for (std::size_t i = 0; i < segments.size(); ++i) {
            SetTool(cases[i].Tool, cases[i].Main, cases[i].Secondary);
            Tap(segments[i].Center + cases[i].Offset);
        }
        // Waits until the fill animations are over. A fill clears the brush work in its segment
        // only after its animation, so strokes painted earlier than that could be wiped.
        Advance(1.0);
    }
};

TEST_F(CombineShaderTest, EveryFillKindMatchesTheCpuRule)
{
    ExpectRenderMatchesCpu("blank picture");
    FillEverySegment();
    ExpectRenderMatchesCpu("filled");
}

TEST_F(CombineShaderTest, AnimatedKindsMatchAtFixedSceneTimes)
{
    FillEverySegment();
    for (double t : { 2.0, 3.7, 11.25 }) {
        // Advances by the difference, because the clock has already moved: six taps of two frames
        // plus the one-second wait come to about 1.2 s. New times must be later than that and in
        // rising order.
        Advance(t - frames.Time());
        ExpectRenderMatchesCpu("scene time " + std::to_string(frames.Time()));
    }
}

TEST_F(CombineShaderTest, PaintOverFillsMatchesTheCpuRule)
{
    FillEverySegment();
    toolType.SetCurrentValue(ToolType::Brush);
    // Lets the diagonal strokes run across segment borders, so paint lies over each of the fill
    // kinds they cross.
    ignoreSegments.SetCurrentValue(true);
    mainColor.SetCurrentValue({ 0.2f, 0.9f, 0.4f, 1.f });
    Stroke({ 0.05f, 0.1f }, { 0.95f, 0.9f }, 12);
    mainColor.SetCurrentValue({ 0.9f, 0.1f, 0.6f, 0.5f });
    Stroke({ 0.05f, 0.9f }, { 0.95f, 0.1f }, 12);
    EXPECT_EQ(PaintPixelAt({ 0.5f, 0.5f }).a, 255) << "the crossing of both strokes is covered";
    // Only the second stroke passes here: at x = 0.8 it is near y = 0.23, while the first is near
    // 0.77. One stamp of alpha 0.5 gives about 128, and further stamps raise it without reaching
    // 255.
    const int alone = PaintPixelAt({ 0.8f, 0.2f }).a;
    EXPECT_TRUE(alone >= 128 && alone < 255) << "overlapping half-transparent stamps, alpha " << alone;
    ExpectRenderMatchesCpu("painted");
}

TEST_F(CombineShaderTest, EdgeSmoothingKeepsTexelCentresExact)
{
    FillEverySegment();
    // The keyword belongs to the device, not to a material, so it has to be switched off again
    // before other tests render. An assertion that fails inside the helper returns only from the
    // helper, so the line below still runs.
    Device().EnableGlobalKeyword("ANTI_ALIASING_ENABLED");
    ExpectRenderMatchesCpu("anti-aliased");
    Device().DisableGlobalKeyword("ANTI_ALIASING_ENABLED");
}

TEST_F(CombineShaderTest, FillAnimationRevealsTheNewColourWithinItsDuration)
{
    std::optional<Model::FillAnimationData> animation;
    // Subscribed before the tap, because the command fires while the fill is being made. The data
    // carries the colours from before the fill.
    auto subscription = model->AnimateFillCommand.Subscribe([&](const Model::FillAnimationData& d) { animation = d; });
    const auto segment = FixturePicture::Segments()[0];
    SetTool(ToolType::Fill, Red, Red);
    // Tap at the left edge of the segment so its right side is far from the origin.
    Tap({ 0.02f, segment.Center.y });
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->MainColor.ToColor32(), (Color32 { 255, 255, 255, 255 }));

    // Render() makes a plain material, so the animation needs its own, given the old colours and
    // the start time. It is kept for both renders; only the scene time differs between them.
    auto material = model->CreateCombineMaterial();
    material->EnableKeyword("FILL_ANIMATION_ENABLED");
    material->SetColor("_AnimatedOldSegmentColor", animation->SegmentColor);
    material->SetColor("_AnimatedOldMainColor", animation->MainColor);
    material->SetColor("_AnimatedOldSecondaryColor", animation->SecondaryColor);
    material->SetColor("_AnimatedOldEffectColor", animation->EffectColor);
    material->SetFloat("_AnimationStartTime", animation->StartTime);
    auto render = [&] {
        return model->CreateFinalTexture(64, model->TextureSegments.CurrentValue(),
            model->TextureOutlines.CurrentValue(), model->TextureColors.CurrentValue(),
            model->TextureSecondaryColors.CurrentValue(), model->PaintTexture.CurrentValue(),
            model->TextureEffects.CurrentValue(), *material);
    };
    const Color32 red { 255, 0, 0, 255 }, white { 255, 255, 255, 255 };
    auto atStart = render();
    // The tap at x = 0.02 falls on pixel 0.02 * 64 = 1.28, so column 1. Column 19 is near the
    // right edge of the same segment, about 18 pixels away.
    EXPECT_EQ(atStart->GetPixel(1, 16), red) << "the tap point shows the new colour at once";
    EXPECT_EQ(atStart->GetPixel(19, 16), white) << "far pixels still show the old colour";
    // The extra 0.02 s is a little more than one frame, so the second render is past the end and
    // not exactly on it.
    Advance(ColoringBookConstants::FillAnimationDuration + 0.02);
    auto atEnd = render();
    EXPECT_EQ(atEnd->GetPixel(19, 16), red);
    // Row 60 is below the line at y = 32, so this pixel belongs to segment 3.
    EXPECT_EQ(atEnd->GetPixel(19, 60), white) << "other segments are not animated";
}

} // namespace
} // namespace Tintara::Testing
