// The final picture through the filters, on the real textures model and the fixture picture.
#include "ColoringFixture.h"
#include "finishing/FinalPicture.h"
#include "finishing/ImageFiltersModel.h"

#include <cstdlib>

namespace Tintara::Testing {
namespace {

namespace Filters = Game::Src::ColoringBook::Filters;
using Model::ToolType;

// Colours the fixture picture with the real tools, then renders it through filters loaded from the
// real assets. Tests compare the results pixel by pixel or by texture pointer.
class FinalPictureTest : public ColoringTest {
protected:
    void SetUp() override
    {
        ColoringTest::SetUp();
        // Without this the filters would be loaded although the base has skipped the test.
        if (IsSkipped())
            return;
        auto loaded = Filters::ImageFiltersModel::Load(TINTARA_TEST_ASSETS);
        ASSERT_TRUE(loaded) << loaded.GetError().Message;
        filters = std::move(*loaded);
    }

    // Solid fills, a still gradient and a half-transparent stroke across the regions.
    void ColourThePicture()
    {
        const auto segments = FixturePicture::Segments();
        const Color colours[] = { Red, Green, Blue, { 0.9f, 0.6f, 0.1f, 1 }, { 0.3f, 0.2f, 0.7f, 1 } };
        // Five segments take a solid fill; the sixth is left for the gradient below.
        for (std::size_t i = 0; i < 5; ++i) {
            SetTool(ToolType::Fill, colours[i], colours[i]);
            Tap(segments[i].Center);
        }
        SetTool(ToolType::GradientRadial, Red, Blue);
        Tap(segments[5].Center + Vector2 { 0.05f, 0 });
        toolType.SetCurrentValue(ToolType::Brush);
        // Lets the brush stroke run over region borders, so the paint map holds paint in more than
        // one region.
        ignoreSegments.SetCurrentValue(true);
        // Alpha 0.5 leaves the fills showing through, so a render that blends paint wrongly
        // differs from the coloring screen.
        mainColor.SetCurrentValue({ 0.1f, 0.8f, 0.3f, 0.5f });
        Stroke({ 0.1f, 0.2f }, { 0.9f, 0.8f }, 10);
        // Callers read the model's textures right after this, so a second passes first.
        Advance(1.0);
    }

    // The sources as the finishing screen gets them: the saved paint map, not the live layer.
    Filters::FinalPictureSources Sources()
    {
        // The order is segments, outlines, colours, second colours, paint map, effects. The paint
        // map is cloned, so preparing the sources leaves the live layer alone.
        return Filters::PrepareFinalPictureSources(
            { model->TextureSegments.CurrentValue(), model->TextureOutlines.CurrentValue(),
                model->TextureColors.CurrentValue(), model->TextureSecondaryColors.CurrentValue(),
                model->GetCurrentPaintMap()->Clone(), model->TextureEffects.CurrentValue() });
    }

    // The largest gap in red, green or blue over all pixels; alpha is ignored. Pixels (200, 10, 0)
    // and (190, 40, 0) give 30. The loops follow a's size, so b must be at least as large.
    static int MaxDifference(const TexturePtr& a, const TexturePtr& b)
    {
        int most = 0;
        for (int y = 0; y < a->Height(); ++y)
            for (int x = 0; x < a->Width(); ++x) {
                const auto p = a->GetPixel(x, y), q = b->GetPixel(x, y);
                most = std::max({ most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b) });
            }
        return most;
    }

    std::unique_ptr<Filters::ImageFiltersModel> filters;
};

TEST_F(FinalPictureTest, ThePlainFilterShowsThePictureAsTheColoringScreenDoes)
{
    ColourThePicture();
    // The reference is the coloring screen's own render of the same state.
    const auto coloured = Render();
    const auto plain = Filters::RenderFinalPicture(*model, Sources(), *filters->DefaultFilter(), FixturePicture::Side);
    ASSERT_TRUE(plain && coloured);
    // The saved paint map is plain colour and alpha: premultiplied again it may round by one step.
    EXPECT_LE(MaxDifference(plain, coloured), 1);
}

TEST_F(FinalPictureTest, EveryFilterHasALookOfItsOwnAndKeepsRegionsApart)
{
    ColourThePicture();
    const auto sources = Sources();
    const auto plain = Filters::RenderFinalPicture(*model, sources, *filters->DefaultFilter(), FixturePicture::Side);
    ASSERT_TRUE(plain);
    for (const auto& filter : filters->Filters()) {
        // The default is the picture compared against, so its difference would be 0 and fail the
        // check below.
        if (filter == filters->DefaultFilter())
            continue;
        SCOPED_TRACE(filter->Id);
        const auto look = Filters::RenderFinalPicture(*model, sources, *filter, FixturePicture::Side);
        // Stops the test when no texture comes back, because the pixel reads below need one.
        ASSERT_TRUE(look) << "the filter's shader must build";
        // One clearly changed channel in a single pixel is enough: from 100 to 125 passes, from
        // 100 to 124 does not.
        EXPECT_GT(MaxDifference(look, plain), 24) << "the filter changes nothing";
        // Exact lookups: the centres of the red and the blue region do not take each other's colour.
        const auto red = look->GetPixel(10, 16), blue = look->GetPixel(53, 16);
        EXPECT_NE(red, blue);
    }
}

TEST_F(FinalPictureTest, ARenderReusesATargetOfItsSizeAndAMissingSourceRendersNothing)
{
    ColourThePicture();
    const auto sources = Sources();
    const auto& filter = *filters->GetFilterWithId("vintage");
    const auto first = Filters::RenderFinalPicture(*model, sources, filter, FixturePicture::Side);
    ASSERT_TRUE(first);
    // The vintage render is passed in as the target and drawn over with the default filter;
    // getting the same pointer back proves the reuse.
    EXPECT_EQ(
        Filters::RenderFinalPicture(*model, sources, *filters->DefaultFilter(), FixturePicture::Side, first), first);
    // The target has side FixturePicture::Side and 32 is asked for, so a new texture must come
    // back.
    EXPECT_NE(Filters::RenderFinalPicture(*model, sources, filter, 32, first), first) << "another size needs another";
    // Works on a copy, so the complete sources stay as they were.
    auto incomplete = sources;
    incomplete.Segments.reset();
    EXPECT_FALSE(Filters::RenderFinalPicture(*model, incomplete, filter, FixturePicture::Side));
}

TEST_F(FinalPictureTest, TheEmptyPaintMapLeavesTheFillsAsTheyAre)
{
    ColourThePicture();
    auto sources = Sources();
    sources.PaintMap = model->EmptyTextureWhite();
    // The swapped-in map has not been through the preparation that Sources ran on the earlier one,
    // so it is done again.
    sources = Filters::PrepareFinalPictureSources(sources);
    const auto plain = Filters::RenderFinalPicture(*model, sources, *filters->DefaultFilter(), FixturePicture::Side);
    ASSERT_TRUE(plain);
    // The pixel must be exactly the red of the first fill, with no tolerance: an empty map may not
    // tint it even by one step.
    const auto red = plain->GetPixel(4, 4);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_EQ(red.b, 0);
}

} // namespace
} // namespace Tintara::Testing
