// Which files a finished work is rendered from, and what stands in for the ones it lacks.
#include "ColoringFixture.h"
#include "FileMapLoadService.h"
#include "finishing/FinalPictureLoader.h"

#include <map>

namespace Tintara::Testing {
namespace {

namespace Filters = Game::Src::ColoringBook::Filters;

// Sets up a catalogue with picture 7, a work made from it and the three files a render cannot do
// without: segments, outlines and colours. Tests add or remove files, call Load and look at the
// outcome.
class FinalPictureLoaderTest : public ColoringTest {
protected:
    void SetUp() override
    {
        ColoringTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it touches the model.
        if (IsSkipped())
            return;
        Game::Src::Model::Picture picture;
        picture.Id = 7;
        picture.Url = "https://content.example/image_7.png";
        Game::Src::Model::Category category;
        category.Pictures = { picture };
        Game::Src::Model::Section section;
        section.Categories = { category };
        content.SetSections({ section }, {}, {}, false);
        work.id = 7;
        work.colorsFileName = "image_7_100_colors.png";
        segmentsPath = picture.SegmentsTextureLocalPath("assets");
        outlinesPath = picture.OutlinesTextureLocalPath("assets");
        loads.Files[segmentsPath] = FixturePicture::SegmentMap();
        loads.Files[outlinesPath] = FixturePicture::Outlines();
        loads.Files[work.ColorsTexturePath("data")] = colors;
    }

    // Two optionals, not one result, so a test can tell success, failure and no answer apart.
    struct Outcome {
        std::optional<Filters::FinalPictureSources> Sources;
        std::optional<std::string> Failure;
    };
    Outcome Load()
    {
        // The callbacks write into this local by reference, which works because the file map
        // answers during the subscription: the outcome is filled before Load returns.
        Outcome outcome;
        Filters::FinalPictureLoader loader({ loads, *model, content, "assets", "data" });
        loader.Load(
            work, [&](const Filters::FinalPictureSources& s) { outcome.Sources = s; },
            [&](const std::string& reason) { outcome.Failure = reason; });
        return outcome;
    }

    FileMapLoadService loads;
    Game::Src::Model::ContentData content;
    Game::Src::Model::UserImage work;
    std::string segmentsPath, outlinesPath;
    TexturePtr colors = Texture::Create(256, 256, Platform::Gfx::TextureFormat::RGB8);
};

TEST_F(FinalPictureLoaderTest, MissingSecondColoursPaintMapAndEffectsTakeTheirStandIns)
{
    const auto outcome = Load();
    ASSERT_TRUE(outcome.Sources) << outcome.Failure.value_or("");
    // Compares texture pointers: the very same texture is reused, not a copy of it.
    EXPECT_EQ(outcome.Sources->ColorsSecondary, colors) << "the colours stand in for the second colours";
    EXPECT_EQ(outcome.Sources->PaintMap, model->EmptyTextureWhite());
    // Any texture will do here; the test does not fix which one stands in for the effects.
    EXPECT_TRUE(outcome.Sources->Effects);
    EXPECT_TRUE(outcome.Sources->IsComplete());
}

TEST_F(FinalPictureLoaderTest, SavedFilesAreUsedWhenTheyExist)
{
    auto paint = Texture::Create(64, 64, Platform::Gfx::TextureFormat::RGBA8);
    auto effects = Texture::Create(256, 256, Platform::Gfx::TextureFormat::RGB8);
    // These paths come from the work itself, so they match what the loader asks for.
    loads.Files[work.PaintMapTexturePath("data")] = paint;
    loads.Files[work.EffectsTexturePath("data")] = effects;
    const auto outcome = Load();
    ASSERT_TRUE(outcome.Sources);
    EXPECT_EQ(outcome.Sources->PaintMap, paint);
    EXPECT_EQ(outcome.Sources->Effects, effects);
}

TEST_F(FinalPictureLoaderTest, AMissingPictureFileOrColoursEndsWithAFailure)
{
    // Each case breaks one thing in the otherwise complete setup, so a failure can be put down to
    // that one thing.
    struct Case {
        const char* What;
        std::function<void()> Break;
    } cases[] = {
        { "segments", [this] { loads.Files.erase(segmentsPath); } },
        { "outlines", [this] { loads.Files.erase(outlinesPath); } },
        { "colours", [this] { loads.Files.erase(work.ColorsTexturePath("data")); } },
        { "picture gone from the catalogue", [this] { work.id = 99; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The cases share one fixture, so files and work are put back after each. Without that the
        // second case would also lack the first one's segments. The map copy shares the textures.
        const auto saved = loads.Files;
        const auto savedWork = work;
        // Id 99 is in no category, so that case has its files in the map but no picture to find.
        c.Break();
        const auto outcome = Load();
        // Both checks are needed: a loader that never answered would pass the first one alone.
        EXPECT_FALSE(outcome.Sources);
        EXPECT_TRUE(outcome.Failure);
        loads.Files = saved;
        work = savedWork;
    }
}

} // namespace
} // namespace Tintara::Testing
