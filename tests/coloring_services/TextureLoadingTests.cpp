/*
 * Opens new and saved works through the game fixture and checks what reaches the model, the cache
 * and the disk. A test makes a work, may write PNG files for some of the user's textures, and then
 * opens the game: missing files become defaults or copies, good ones are loaded, and unusable ones
 * send the player home. Files have to be written between NewWork and OpenGame, because opening is
 * what reads them. Later tests pause, quit or end the scene and look at which files exist
 * afterwards. FinishWrites waits for background writes, so that a late one cannot slip past a
 * check.
 */
#include "GameFixture.h"
#include "content/textures/TextureLoadError.h"

namespace Tintara::Testing {
namespace {

using Platform::Core::Color;

constexpr Color32 Blank { 255, 255, 255, 255 };

// The lookup pixel of a segment-map colour.
Color32 LookupPixel(const TexturePtr& lookup, Color32 segment)
{
    // Red is the column and green the row counted from the bottom; blue and alpha play no part. A
    // segment whose red is 10 and green is 5 therefore finds its entry at pixel (10, 5).
    return lookup->GetPixel(segment.r, segment.g);
}

class TextureLoadingTest : public GameTest { };

TEST_F(TextureLoadingTest, FirstOpenMakesTransparentPaintLayerOfTierSideAndDefaultLookups)
{
    NewWork();
    // Starting from a tool other than Fill is what lets the later check prove a reset; from Fill
    // it would pass with no reset at all.
    toolType.SetCurrentValue(Model::ToolType::Brush);
    OpenGame();

    ASSERT_FALSE(isLoading.CurrentValue());
    EXPECT_TRUE(closes.empty());
    EXPECT_TRUE(screens.Toasts.empty());
    EXPECT_EQ(screens.Opened, 1);
    EXPECT_EQ(screens.Closed, 1);
    EXPECT_EQ(cameraSizes, 1);
    EXPECT_EQ(cameraInits, 1);
    EXPECT_EQ(toolType.CurrentValue(), Model::ToolType::Fill) << "the tool resets to the default tool";
    ASSERT_FALSE(screens.Progress.empty());
    EXPECT_FLOAT_EQ(screens.Progress.back(), 1.f);

    ASSERT_TRUE(model->PaintTexture.CurrentValue());
    EXPECT_EQ(model->PaintTexture.CurrentValue()->Width(), 512);
    EXPECT_EQ(model->PaintTextureResolution, 512);
    EXPECT_EQ(model->BrushScale, 1);
    const Color32 paint = model->GetPaintMapColor({ 0.5f, 0.5f }).ToColor32();
    EXPECT_EQ(paint.a, 0) << "a new paint layer is transparent";

    const auto defaults = model->GetDefaultTexture(TextureType::Colors);
    // Both lookups start with the same default entry for the left segment, so a work with no files
    // has equal main and second colours there.
    for (auto* lookup : { &model->TextureColors, &model->TextureSecondaryColors }) {
        ASSERT_TRUE(lookup->CurrentValue());
        EXPECT_EQ(LookupPixel(lookup->CurrentValue(), TwoSegmentPicture::Left),
            LookupPixel(defaults, TwoSegmentPicture::Left));
    }
    ASSERT_TRUE(model->TextureEffects.CurrentValue());
    EXPECT_EQ(model->TextureSegments.CurrentValue()->ReadPixel(10, 10), TwoSegmentPicture::Left);
    // The defaults stand in the cache for the user's files, as a loaded file would.
    EXPECT_TRUE(realService->IsCached(PathOf(TextureType::Colors)));
    EXPECT_TRUE(realService->IsCached(PathOf(TextureType::Effects)));
    EXPECT_FALSE(Exists(TextureType::Colors)) << "opening writes nothing";
}

class TierSideTest : public TextureLoadingTest {
protected:
    // The tier alone does not give the side: it selects which resolution variable counts, here the
    // medium one that the test sets to 1024.
    Tier DeviceTier() const override { return Tier::Medium; }
};

TEST_F(TierSideTest, NewPaintLayerTakesTheMediumTierSide)
{
    // The side has to be in place before OpenGame, which makes the paint layer.
    mediumResolution.SetCurrentValue(1024);
    NewWork();
    OpenGame();
    ASSERT_TRUE(model->PaintTexture.CurrentValue());
    EXPECT_EQ(model->PaintTexture.CurrentValue()->Width(), 1024);
    // The scale grows with the side of the paint layer: 1 at 512, as in the test above, and 2 at
    // 1024.
    EXPECT_EQ(model->BrushScale, 2);
}

TEST_F(TextureLoadingTest, WorkSavedBeforeSecondColoursOpensWithItsColoursCopied)
{
    // Only the main colours are written below. The absent file of second colours is the condition
    // under test.
    NewWork();
    auto colors = Solid(256, 256, Blank, PixelFormat::Rgb8);
    // Pixel (10, 5) counted from the bottom: row 255 - 5 of the file.
    const std::size_t at = ((255 - 5) * 256 + 10) * 3;
    // Three bytes a pixel put the entry at (250 x 256 + 10) x 3 = 192030, with green and blue in
    // the two bytes after it. A change of pixel format would need another factor than 3.
    colors.Pixels[at] = 200, colors.Pixels[at + 1] = 20, colors.Pixels[at + 2] = 40;
    WritePng(PathOf(TextureType::Colors), colors);
    OpenGame();

    ASSERT_FALSE(isLoading.CurrentValue());
    const auto& main = model->TextureColors.CurrentValue();
    const auto& secondary = model->TextureSecondaryColors.CurrentValue();
    ASSERT_TRUE(main && secondary);
    // This compares pointers, not pixels. One texture shared by both properties would pass the
    // pixel checks below, yet colouring one would change the other.
    EXPECT_NE(main, secondary) << "the second colours are a copy, not the same texture";
    EXPECT_EQ(secondary->Format(), Platform::Gfx::TextureFormat::RGB8);
    EXPECT_EQ(LookupPixel(main, TwoSegmentPicture::Left), (Color32 { 200, 20, 40, 255 }));
    EXPECT_EQ(LookupPixel(secondary, TwoSegmentPicture::Left), (Color32 { 200, 20, 40, 255 }));
    EXPECT_TRUE(realService->IsCached(PathOf(TextureType::ColorsSecondary)));
}

TEST_F(TextureLoadingTest, SavedPaintMapOpensAsThePaintLayer)
{
    NewWork();
    WritePng(PathOf(TextureType::PaintMap), Solid(512, 512, { 0, 128, 255, 255 }, PixelFormat::Rgba8));
    OpenGame();
    ASSERT_FALSE(isLoading.CurrentValue());
    EXPECT_EQ(model->PaintTextureResolution, 512);
    const Color32 paint = model->GetPaintMapColor({ 0.3f, 0.7f }).ToColor32();
    EXPECT_EQ(paint.a, 255);
    // Green is the one channel that is neither 0 nor 255, so it may be off by one step after
    // passing through float colours; the end values must come back exactly.
    EXPECT_NEAR(paint.g, 128, 1);
    EXPECT_EQ(paint.b, 255);
    // The paint layer holds it now; a cached copy would show the finishing screens the work as it was
    // opened, without what was painted and saved since.
    EXPECT_FALSE(realService->IsCached(PathOf(TextureType::PaintMap)));
    EXPECT_FALSE(model->PaintBaseTexture.CurrentValue()) << "made when the paint layer is first drawn into";
}

// The base layer of a loaded work is made from the paint layer when it is first drawn into: undoing
// a fill before that, or the first stroke after it, brings back the work as it was loaded.
TEST_F(TextureLoadingTest, UndoOnALoadedWorkBringsBackItsSavedPaint)
{
    NewWork();
    WritePng(PathOf(TextureType::PaintMap), Solid(512, 512, { 0, 128, 255, 255 }, PixelFormat::Rgba8));
    OpenGame();
    ASSERT_FALSE(isLoading.CurrentValue());
    const Vector2 at = TwoSegmentPicture::LeftCenter;
    const Color32 saved = model->GetPaintMapColor(at).ToColor32();
    // An empty paint layer would also come back unchanged after an undo, so the test first makes
    // sure that opaque paint was loaded.
    ASSERT_EQ(saved.a, 255);

    // The fill has to come before the stroke: it covers the case where no base layer exists yet,
    // and the check after its undo shows that neither fill nor undo made one.
    FillLeft(Color { 1, 0, 0, 1 });
    undo.Execute();
    EXPECT_EQ(model->GetPaintMapColor(at).ToColor32(), saved) << "a fill's undo repaints from the base";
    EXPECT_FALSE(model->PaintBaseTexture.CurrentValue());

    auto brush = std::make_shared<Model::ColoringBrush>();
    brush->BrushSize = 1.25f;
    // A fully opaque white tip lets the tap leave solid colour at its centre, so the change from
    // the saved paint is plain to see.
    brush->BrushTexture = Platform::Gfx::Texture::Create(16, 16, Platform::Gfx::TextureFormat::RGBA8);
    brush->BrushTexture->Fill({ 255, 255, 255, 255 });
    tool->SelectedBrush = brush;
    toolType.SetCurrentValue(Model::ToolType::Brush);
    mainColor.SetCurrentValue(Color { 1, 0, 0, 1 });
    Tap(at);
    // Had the tap painted nothing, the undo check at the end would pass without proving anything.
    EXPECT_NE(model->GetPaintMapColor(at).ToColor32(), saved);
    EXPECT_TRUE(model->PaintBaseTexture.CurrentValue());
    undo.Execute();
    EXPECT_EQ(model->GetPaintMapColor(at).ToColor32(), saved);
}

TEST_F(TextureLoadingTest, PaintMapSavedWithoutAlphaOpensAsAFullyPaintedLayer)
{
    NewWork();
    WritePng(PathOf(TextureType::PaintMap), Solid(512, 512, { 20, 200, 90, 255 }, PixelFormat::Rgb8));
    OpenGame();
    ASSERT_FALSE(isLoading.CurrentValue());
    const auto& paintMap = model->GetCurrentPaintMap();
    ASSERT_TRUE(paintMap);
    EXPECT_EQ(paintMap->Format(), Platform::Gfx::TextureFormat::RGBA8);
    // The file has no alpha channel, so the 255 here is supplied on loading. Zero instead would
    // make the saved paint invisible.
    EXPECT_EQ(model->GetPaintMapColor({ 0.6f, 0.4f }).ToColor32(), (Color32 { 20, 200, 90, 255 }));
}

// A file of the work that is there but cannot be used must not open as a blank work: the next
// save would write over it.
struct UnusableFile {
    // It becomes part of the test's name, so it must be unique among the cases and made of letters
    // and digits.
    const char* Name;
    TextureType Type;
    // Puts the unusable file at the given path, which the test works out from Type.
    std::function<void(const std::string& path)> Write;
};
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of the type. Without it a failing case would be printed as raw bytes.
void PrintTo(const UnusableFile& c, std::ostream* os)
{
    *os << c.Name;
}

// The parameter interface is added separately because the fixture already derives from the
// GoogleTest base class; TestWithParam would bring in that base a second time.
class UnusableFileTest : public TextureLoadingTest, public ::testing::WithParamInterface<UnusableFile> { };

TEST_P(UnusableFileTest, StopsTheOpeningAndLeavesTheFileAlone)
{
    const auto& file = GetParam();
    NewWork();
    file.Write(PathOf(file.Type));
    // The exact bytes are kept, so even a rewrite with an equivalent picture would be noticed.
    const std::string before = ReadAll(PathOf(file.Type));
    OpenGame();

    // This stops the test when there was no close or more than one, before closes[0] is read from
    // a list that may be empty.
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_FALSE(closes[0]) << "home without an advertisement";
    EXPECT_EQ(screens.Toasts, std::vector<std::string> { "Failed_to_download_picture" });
    // The scene is ended and its writes are waited for before the bytes are compared, so a save
    // made on the way out is caught too.
    EndScene();
    FinishWrites();
    EXPECT_EQ(ReadAll(PathOf(file.Type)), before);
    EXPECT_EQ(users->UserImages().size(), 1u) << "a work with files is kept";
}

// The cases fail at different depths: a right signature with no picture behind it, a picture that
// ends early, and whole pictures whose size or shape does not fit.
INSTANTIATE_TEST_SUITE_P(Files, UnusableFileTest,
    ::testing::Values(
        UnusableFile { "CorruptColours", TextureType::Colors,
            [](const std::string& path) { std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n garbage"; } },
        UnusableFile { "TruncatedEffects", TextureType::Effects,
            [](const std::string& path) {
                // Written whole and then cut to half its length, the file begins like a good
                // picture and breaks off later, unlike the corrupt case above.
                WritePng(path, Solid(256, 256, Blank, PixelFormat::Rgb8));
                fs::resize_file(path, fs::file_size(path) / 2);
            } },
        UnusableFile { "SecondColoursOfTheWrongSize", TextureType::ColorsSecondary,
            [](const std::string& path) { WritePng(path, Solid(128, 128, Blank, PixelFormat::Rgb8)); } },
        UnusableFile { "PaintMapNotMultipleOf512", TextureType::PaintMap,
            [](const std::string& path) {
                // 300 is square, so the size alone is at fault here.
                WritePng(path, Solid(300, 300, { 1, 2, 3, 4 }, PixelFormat::Rgba8));
            } },
        UnusableFile { "PaintMapNotSquare", TextureType::PaintMap,
            [](const std::string& path) {
                // Both sides are multiples of 512, so the size rule is met and the shape alone is
                // at fault.
                WritePng(path, Solid(1024, 512, { 1, 2, 3, 4 }, PixelFormat::Rgba8));
            } }),
    [](const auto& info) { return std::string(info.param.Name); });

// One way of leaving the app, with the state of the advertisement at that moment and whether files
// are expected afterwards.
struct SentAway {
    const char* Name;
    bool AdvertisementPlaying;
    bool AppCloses; // the app is closed instead of paused
    bool Saves;
};
void PrintTo(const SentAway& c, std::ostream* os)
{
    *os << c.Name;
}

class SentAwayTest : public TextureLoadingTest, public ::testing::WithParamInterface<SentAway> { };

TEST_P(SentAwayTest, SavesTexturesAndPreviewAtOnceUnlessAnAdvertisementPlays)
{
    const auto& c = GetParam();
    NewWork();
    OpenGame();
    // Gives the work a change to save. Its red is what the colours file must hold at the left
    // segment's entry.
    FillLeft(Color { 1, 0, 0, 1 });
    ads.Playing = c.AdvertisementPlaying;
    if (c.AppCloses)
        lifecycle.Quit();
    else
        lifecycle.SetPaused(true);
    // No waiting for background writes: these saves are synchronous.
    for (auto type : { TextureType::Colors, TextureType::ColorsSecondary, TextureType::Effects, TextureType::PaintMap,
             TextureType::Preview })
        EXPECT_EQ(Exists(type), c.Saves) << static_cast<int>(type);
    if (c.Saves) {
        // A file that merely exists could still hold the default colours, so the saved entry
        // itself is read back.
        EXPECT_EQ(FilePixel(TextureType::Colors, TwoSegmentPicture::Left.r, TwoSegmentPicture::Left.g),
            (Color32 { 255, 0, 0, 255 }));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SentAwayTest,
    ::testing::Values(SentAway { "Background", false, false, true },
        SentAway { "BackgroundDuringAdvertisement", true, false, false }, SentAway { "AppClosed", false, true, true }),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TextureLoadingTest, SentAwayWhileQuittingOrLoadingSavesNothing)
{
    NewWork();
    // Holding back the segment map keeps the opening from finishing, so the pause below falls in
    // the middle of loading.
    service->Stalled.push_back(picture.SegmentsTextureLocalPath(assets));
    StartScene();
    for (int i = 0; i < 30; ++i)
        frames.Step();
    // If loading had finished after the thirty frames, the pause would test the ordinary save
    // instead.
    ASSERT_TRUE(isLoading.CurrentValue());
    lifecycle.SetPaused(true);
    lifecycle.SetPaused(false);
    EXPECT_FALSE(Exists(TextureType::Preview)) << "nothing of the user's is in place yet";
    EndScene();

    // The second half needs an opening that completes, so the stall has to be lifted first.
    service->Stalled.clear();
    OpenGame();
    isQuitting.SetCurrentValue(true);
    lifecycle.SetPaused(true);
    // Waiting here means that a save put off to the background would be caught as well as an
    // immediate one.
    FinishWrites();
    EXPECT_FALSE(Exists(TextureType::Colors));
    EXPECT_FALSE(Exists(TextureType::Preview));
}

TEST_F(TextureLoadingTest, SceneEndEmptiesEveryTextureOfTheModel)
{
    NewWork();
    OpenGame();
    // A property that was empty all along would pass the loops below, so one is first seen to be
    // filled.
    ASSERT_TRUE(model->TextureColors.CurrentValue());
    EndScene();
    for (auto* property : { &model->TextureSegments, &model->TextureOutlines, &model->TextureColors,
             &model->TextureSecondaryColors, &model->TextureEffects })
        EXPECT_FALSE(property->CurrentValue());
    for (auto* property : { &model->PaintTexture, &model->PaintBaseTexture, &model->TempPaintTexture })
        EXPECT_FALSE(property->CurrentValue());
}

} // namespace
} // namespace Tintara::Testing
