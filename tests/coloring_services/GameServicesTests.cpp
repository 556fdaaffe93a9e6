/*
 * Tests opening, saving and quitting a coloring game with all its services in place. A test
 * creates a work, opens it, acts through a command or a tap and then checks what remains: files,
 * the list of works, preview events, log lines and whether closing asked for an advertisement.
 * Much of it turns on one rule: a work with nothing to keep is deleted on quit, while a changed or
 * previously saved one stays.
 */
#include "GameFixture.h"
#include "content/textures/TextureLoadError.h"

namespace Tintara::Testing {
namespace {

using Game::Src::Services::MakeTextureLoadError;
using Platform::Core::Color;
using Platform::Core::Error;

// The quit tests loop over these to show that a work's files are either all there or all absent.
const TextureType UserFiles[] = { TextureType::Colors, TextureType::ColorsSecondary, TextureType::Effects,
    TextureType::PaintMap, TextureType::Preview };

class GameServicesTest : public GameTest { };

TEST_F(GameServicesTest, QuittingAnUntouchedNewWorkDeletesItAndWritesNoPreview)
{
    const auto work = NewWork();
    OpenGame();
    home.Execute(Game::Src::Variables::HomeCommandParameters(false));
    FinishWrites();

    EXPECT_EQ(closes, std::vector<bool> { false });
    EXPECT_TRUE(isQuitting.CurrentValue());
    EXPECT_TRUE(users->UserImages().empty());
    for (auto type : UserFiles)
        EXPECT_FALSE(Exists(type)) << static_cast<int>(type);
    // The event goes out even though the work is gone and no preview was written.
    EXPECT_EQ(previewEvents, std::vector<int> { PictureId });
    EXPECT_FALSE(realService->IsCached(picture.SegmentsTextureLocalPath(assets)));
    EXPECT_FALSE(realService->IsCached(PathOf(TextureType::Colors)));
}

TEST_F(GameServicesTest, QuittingAfterAFillSavesTheWorkAndItsPreviewAndItReopensAsLeft)
{
    const auto work = NewWork();
    OpenGame();
    FillLeft(Color { 1, 0, 0, 1 });
    // If the fill were not counted as a change, the quit would treat the work as untouched and the
    // checks below would fail for a misleading reason.
    ASSERT_GT(model->ChangesCount, 0);
    homeWithAd.Execute();
    EXPECT_EQ(closes, std::vector<bool> { true });
    EndScene();
    FinishWrites();

    ASSERT_EQ(users->UserImages().size(), 1u);
    for (auto type : UserFiles)
        EXPECT_TRUE(Exists(type)) << static_cast<int>(type);
    // The left segment's red and green, 10 and 5, give the column and the row from the bottom
    // where its fill is stored.
    EXPECT_EQ(FilePixel(TextureType::Colors, TwoSegmentPicture::Left.r, TwoSegmentPicture::Left.g),
        (Color32 { 255, 0, 0, 255 }));
    // The preview is the picture: its left half red, seen through the line art.
    EXPECT_EQ(FilePixel(TextureType::Preview, 100, 256), (Color32 { 255, 0, 0, 255 }));

    // Both values are put back to their state before a first opening, since a leftover entry in
    // closes would stop the stepping at once. Setting the same work again makes the second game
    // load the saved files.
    closes.clear();
    isLoading.SetCurrentValue(false);
    parameters.UserImage = work;
    OpenGame();
    ASSERT_FALSE(isLoading.CurrentValue());
    EXPECT_EQ(model->GetCombinedColor(TwoSegmentPicture::LeftCenter).ToColor32(), (Color32 { 255, 0, 0, 255 }));
    // The same model served the first game, so its count must have been reset; restoring saved
    // textures is not a change.
    EXPECT_EQ(model->ChangesCount, 0);
}

// Autosave writes the work's textures but no preview: leaving it unchanged afterwards keeps it.
TEST_F(GameServicesTest, WorkWithSavedTexturesButNoPreviewIsKeptWhenLeftUnchanged)
{
    NewWork();
    // This file is what sets the work apart from the untouched one that a quit deletes.
    WritePng(PathOf(TextureType::Colors), Solid(256, 256, { 255, 255, 255, 255 }, PixelFormat::Rgb8));
    OpenGame();
    home.Execute(Game::Src::Variables::HomeCommandParameters(true));
    FinishWrites();
    EXPECT_EQ(closes, std::vector<bool> { true });
    EXPECT_EQ(users->UserImages().size(), 1u);
    EXPECT_TRUE(Exists(TextureType::Colors));
    EXPECT_FALSE(Exists(TextureType::Preview)) << "no change, no new preview";
}

TEST_F(GameServicesTest, QuitActionsInQuickSuccessionQuitOnceAndWarnOnce)
{
    NewWork();
    OpenGame();
    FillLeft(Color { 0, 0, 1, 1 });
    // Created after the opening, so that only lines from quitting are counted.
    LogLines log;
    home.Execute(Game::Src::Variables::HomeCommandParameters(false));
    // The clock moves just 0.1 between the two commands, soon enough for the second to be refused
    // with a warning while the cleanup runs once.
    frames.Advance(0.1);
    home.Execute(Game::Src::Variables::HomeCommandParameters(false));
    FinishWrites();
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_EQ(log.Count("Trying to quit game many times in quick succession, skipping this action"), 1);
    EXPECT_EQ(log.Count("Game Quit - Cleanup and return to menu"), 1);
    EXPECT_EQ(previewEvents.size(), 1u);
}

TEST_F(GameServicesTest, BackButtonWithNoWindowQuitsWithAnAdvertisement)
{
    NewWork();
    OpenGame();
    back.OnNext({});
    EXPECT_EQ(closes, std::vector<bool> { true });
    // Two more presses, one at once and one after the clock has moved by 1.0, show that the
    // listening ended for good and not just for a moment.
    back.OnNext({});
    frames.Advance(1.0);
    back.OnNext({});
    EXPECT_EQ(closes.size(), 1u) << "the quit stops listening to the back button";
}

TEST_F(GameServicesTest, QuitDropsPendingAutosave)
{
    NewWork();
    OpenGame();
    // The fills alternate between green and red so that each one really changes the segment. The
    // loop stops at the first pending autosave; after 16 fills without one, the assertion below
    // fails.
    for (int i = 0; i < 16 && !book->AutoSavePending(); ++i)
        FillLeft(i % 2 ? Color { 1, 0, 0, 1 } : Color { 0, 1, 0, 1 });
    ASSERT_TRUE(book->AutoSavePending());
    home.Execute(Game::Src::Variables::HomeCommandParameters(false));
    EXPECT_FALSE(book->AutoSavePending());
}

// One case: the error that the load ends with, and the toast term and logged reason it must lead
// to.
struct FailedDownload {
    const char* Name;
    std::exception_ptr Error;
    std::string Toast;
    std::string Reason;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const FailedDownload& c, std::ostream* os)
{
    *os << c.Name;
}

class FailedDownloadTest : public GameServicesTest, public ::testing::WithParamInterface<FailedDownload> { };

TEST_P(FailedDownloadTest, ShowsTheToastAndGoesHomeWithoutAnAdvertisement)
{
    const auto& c = GetParam();
    NewWork();
    const std::string path = picture.SegmentsTextureLocalPath(assets);
    // Has to be set before the game opens, because the wrapper consults it when the texture is
    // requested.
    service->Failures[path] = c.Error;
    LogLines log;
    OpenGame();

    EXPECT_EQ(screens.Toasts, std::vector<std::string> { c.Toast });
    EXPECT_EQ(screens.Closed, 1);
    EXPECT_EQ(closes, std::vector<bool> { false });
    EXPECT_EQ(log.Count("Failed to setup game, reason: " + c.Reason), 1);
    EXPECT_EQ(log.Count("<color=#F0E68C>Textures Load</color> - failed to load base texture, path: " + path
                  + ", url: " + picture.Url),
        1);
    FinishWrites();
    EXPECT_TRUE(users->UserImages().empty()) << "the new work had nothing to keep";
    EXPECT_FALSE(Exists(TextureType::Preview));
}

// The kind of error picks the toast, while its message reaches the log unchanged. The names become
// part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Errors, FailedDownloadTest,
    ::testing::Values(
        FailedDownload { "NoConnection", MakeTextureLoadError(Error::Kind::Network, "No internet connection"),
            "No_internet_connection", "No internet connection" },
        FailedDownload { "ServerError", MakeTextureLoadError(Error::Kind::Io, "HTTP status 404"),
            "Failed_to_download_picture", "HTTP status 404" }),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GameServicesTest, CancellingTheDownloadGoesHomeWithoutAnAdvertisement)
{
    NewWork();
    // Only the outlines stall, so one missing texture is enough to hold the game in loading.
    service->Stalled.push_back(picture.OutlinesTextureLocalPath(assets));
    StartScene();
    // Steps a fixed number of frames instead of calling OpenGame, which would wait through all its
    // steps for a load that never ends. The cancel callback exists only once the window has
    // opened.
    for (int i = 0; i < 60; ++i)
        frames.Step();
    ASSERT_TRUE(isLoading.CurrentValue());
    ASSERT_TRUE(screens.Cancel);
    screens.Cancel();

    EXPECT_EQ(screens.Closed, 1);
    EXPECT_EQ(closes, std::vector<bool> { false });
    // Cancelling is not an error, so no toast appears, and the setup stops before it reaches the
    // camera.
    EXPECT_TRUE(screens.Toasts.empty());
    EXPECT_EQ(cameraInits, 0);
    FinishWrites();
    EXPECT_TRUE(users->UserImages().empty());
}

TEST_F(GameServicesTest, FinishButtonSavesTheWorkAtOnce)
{
    NewWork();
    OpenGame();
    // There is no FinishWrites after this: the files must exist as soon as the command returns.
    share.Execute();
    EXPECT_TRUE(Exists(TextureType::Colors)) << "forced: saved even without a change";
    EXPECT_TRUE(Exists(TextureType::PaintMap));
}

TEST_F(GameServicesTest, OpeningRecordsTheLastOpenTime)
{
    const auto work = NewWork();
    // Cleared first, so that a time set when the work was created cannot satisfy the check.
    work->lastOpenTimestamp = 0;
    OpenGame();
    EXPECT_GT(work->lastOpenTimestamp, 0);
}

} // namespace
} // namespace Tintara::Testing
