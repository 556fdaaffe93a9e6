// The filter and share screens in the menu, on the fixture picture: loading, re-rendering, the
// guards of their buttons and what "done" records.
#include "ColoringFixture.h"
#include "FileMapLoadService.h"
#include "MenuWorld.h"
#include "finishing/FilterSelectWindow.h"
#include "finishing/FinishPictureNavigationController.h"
#include "finishing/FinishingFlow.h"
#include "finishing/ShareWindow.h"
#include "platform/services/share/IShareService.h"

namespace Tintara::Testing {
namespace {

namespace Filters = Game::Src::ColoringBook::Filters;
using Game::Src::UI::Windows::Sharing::ShareWindow;

// Accepts every file, notes it and returns a fixed path, so tests can count shares without a real
// share service.
struct RecordingShare final : Platform::Services::IShareService {
    std::vector<std::filesystem::path> Shared;
    Platform::Core::Expected<std::filesystem::path> Share(
        const std::filesystem::path& file, const std::string&) override
    {
        Shared.push_back(file);
        return std::filesystem::path("/pictures/Tintara/shared.png");
    }
};

// Opens the filter screen from the coloring flow on a work of picture 7. SetUp advances no time
// after that, so a test starts before the textures are requested and can still change the files.
// Tests then move the clock with world.Advance and press buttons.
class FinishingWindowsTest : public ColoringTest {
protected:
    void SetUp() override
    {
        ColoringTest::SetUp();
        // The base may have skipped the test, and the steps below need its model.
        if (IsSkipped())
            return;
        auto loaded = Filters::ImageFiltersModel::Load(TINTARA_TEST_ASSETS);
        ASSERT_TRUE(loaded);
        filters = std::move(*loaded);
        Game::Src::Model::Picture picture;
        picture.Id = 7;
        Game::Src::Model::Category category;
        category.Pictures = { picture };
        Game::Src::Model::Section section;
        section.Categories = { category };
        content.SetSections({ section }, {}, {}, false);
        work = world.userImages.CreateNewUserImage(picture);
        const auto data = world.userImages.DataFolder();
        loads.Files[picture.SegmentsTextureLocalPath("assets")] = FixturePicture::SegmentMap();
        loads.Files[picture.OutlinesTextureLocalPath("assets")] = FixturePicture::Outlines();
        // The colours are the live model's texture, as no file was saved for this work.
        loads.Files[work->ColorsTexturePath(data)] = model->TextureColors.CurrentValue();
        services = std::make_unique<Filters::FinishingServices>(
            Filters::FinishingServices { world.theme, world.localization, world.frames, loads, *model, content,
                world.userImages, world.events, *filters, share, sharedEvent, Platform::Services::PaperSize::A4(),
                "assets", data, [this](const std::string& text) { toasts.push_back(text); }, nullptr });
        flow = std::make_unique<Filters::FinishingFlow>(*services, world.menu, world.context);
        // Registered before the flow opens, so the finish controller can be made when it is asked
        // for.
        world.windows.Register<Filters::FinishPictureNavigationController>(
            [this] { return flow->MakeFinishController(); });
        // Two counters tell the endings apart: done raises finished, while closing the screen or
        // failing to load raises ended.
        flow->OpenFromColoring(
            work, [this] { ++finished; }, [this] { ++ended; });
        auto* controller = world.menu.TopNavigatonController();
        ASSERT_TRUE(controller);
        // The cast gives null for another kind of window, and the next line then stops the test.
        window = dynamic_cast<Filters::FilterSelectWindow*>(controller->TopWindow());
        ASSERT_TRUE(window);
    }

    // Goes from the filter screen to the share screen. The first half second covers the 0.3 s
    // before loading starts; the second lets the share window settle. Gives null when the top
    // window is not the share window.
    ShareWindow* OpenShare()
    {
        world.Advance(0.5);
        world.Tap(window->ContinueButton());
        world.Advance(0.5);
        return dynamic_cast<ShareWindow*>(window->NavigationController->TopWindow());
    }

    // Declared before the services and the flow that use it: members are destroyed in reverse
    // order, so it outlives them.
    ModalsTests::MenuWorld world;
    std::unique_ptr<Filters::ImageFiltersModel> filters;
    Game::Src::Model::ContentData content;
    FileMapLoadService loads;
    RecordingShare share;
    Game::Src::Analytics::AnalyticsEvent sharedEvent { "picture_shared", world.tracker, world.userImages };
    Game::Src::Model::UserImagePtr work;
    std::vector<std::string> toasts;
    std::unique_ptr<Filters::FinishingServices> services;
    std::unique_ptr<Filters::FinishingFlow> flow;
    // Not owned here. It must be fetched again when a test opens the flow a second time.
    Filters::FilterSelectWindow* window = nullptr;
    int finished = 0, ended = 0;
};

TEST_F(FinishingWindowsTest, AFilterTappedBeforeTheTexturesArriveIsIgnoredAndTheSameFilterIsNotRenderedTwice)
{
    const auto& vintage = filters->GetFilterWithId("vintage");
    // No time has passed since opening, so the call must leave no trace, not even a filter
    // remembered for later.
    window->RenderFullSizeImage(vintage);
    EXPECT_FALSE(window->LastUsedFilter()) << "nothing is loaded 0.3 s before the requests start";
    EXPECT_FALSE(window->IsReady());
    world.Advance(0.5);
    ASSERT_TRUE(window->IsReady());
    EXPECT_EQ(window->LastUsedFilter(), filters->DefaultFilter()) << "a work without a filter opens with the default";
    EXPECT_EQ(window->FullSizeTexture()->Width(), Filters::FilterSelectWindow::FullSizeResolution);
    const auto texture = window->FullSizeTexture();
    window->RenderFullSizeImage(filters->DefaultFilter());
    // The opening already rendered the default filter once; asking for it again must not raise the
    // count to 2.
    EXPECT_EQ(window->FullSizeRenderCount(), 1);
    window->RenderFullSizeImage(vintage);
    EXPECT_EQ(window->FullSizeRenderCount(), 2);
    EXPECT_EQ(window->FullSizeTexture(), texture) << "re-rendered into the same texture";
    // The choice is also published on the filters model, not just kept in the window.
    EXPECT_EQ(filters->SelectedFilter.CurrentValue(), vintage);
}

TEST_F(FinishingWindowsTest, AMissingColoursFileEndsTheScreenWithAToast)
{
    // Removing the file after the screen has opened still counts, because the requests start 0.3 s
    // later.
    loads.Files.erase(work->ColorsTexturePath(world.userImages.DataFolder()));
    world.Advance(1.0);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], world.localization.Translate("Failed to load picture"));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(finished, 0);
}

TEST_F(FinishingWindowsTest, ACloseRefusedByTheGuardLeavesTheButtonWorking)
{
    // Calls the handler directly, with no clock step between the two clicks, so the second one
    // falls inside the guard time.
    auto click = [](Platform::Ui::Button& button) { button.OnPointerClick({}); };
    world.Advance(0.5);
    click(window->ContinueButton());
    click(window->CloseButton()); // within 0.3 s of continue: refused
    EXPECT_EQ(ended, 0);
    // The continue click went through: the share window is on top although the close was refused.
    auto* shareWindow = dynamic_cast<ShareWindow*>(window->NavigationController->TopWindow());
    ASSERT_TRUE(shareWindow);
    world.Advance(0.5);
    // Closes the share window first, which brings the filter window back to the top.
    click(shareWindow->CloseButton());
    world.Advance(0.5);
    click(window->CloseButton());
    world.Advance(0.5);
    EXPECT_EQ(ended, 1) << "the close button must still close the flow";
}

// Opened from the gallery the screen reads the work's textures afresh (dropping cached ones first)
// and they leave the texture cache 0.3 s after it closes. Opened from the colouring screen the
// picture still uses them: they stay.
TEST_F(FinishingWindowsTest, FromTheGalleryTheWorksTexturesLeaveTheCache0_3SecondsAfterClosing)
{
    // The expected order: the picture's textures first, then the work's own.
    const std::vector<std::string> work7 { "picture 7", "work " + work->colorsFileName };
    auto* controller = window->NavigationController;
    ASSERT_TRUE(controller);
    // Opens a second filter window over the first on the same controller, so both ways of opening
    // are tested in one run.
    auto* fromGallery = flow->OpenFromGallery(*controller, work);
    world.Advance(0.5);
    ASSERT_TRUE(fromGallery->IsReady());
    EXPECT_EQ(loads.Released, work7) << "read afresh";
    // Empties the log so that the next checks see only what closing releases.
    loads.Released.clear();

    world.Tap(fromGallery->CloseButton());
    // The two steps straddle the limit: 0.25 s is too early, 0.25 + 0.1 = 0.35 s is past it.
    world.Advance(0.25);
    EXPECT_TRUE(loads.Released.empty()) << "not before 0.3 s";
    world.Advance(0.1);
    EXPECT_EQ(loads.Released, work7);
    // Gives the upper window time to go before the lower one's close button is tapped.
    world.Advance(1.0);
    loads.Released.clear();

    world.Tap(window->CloseButton());
    world.Advance(1.0);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(loads.Released.empty()) << "the colouring screen's textures stay";
}

TEST_F(FinishingWindowsTest, TwoQuickSharesMakeOneShareAndDoneRecordsOnlyWhatWasWritten)
{
    auto* shareWindow = OpenShare();
    ASSERT_TRUE(shareWindow);
    // The second tap comes with no time advanced between them and must be dropped: one file and
    // one analytics event.
    world.Tap(shareWindow->ShareButton());
    world.Tap(shareWindow->ShareButton());
    world.Advance(0.2);
    EXPECT_EQ(share.Shared.size(), 1u);
    EXPECT_EQ(world.EventCount("picture_shared"), 1);

    // A preview that cannot be written leaves the work as it was.
    const std::string filterBefore = work->filterId;
    // Picks a filter other than the one on show, so that done has a new preview to save and the
    // refused save matters.
    window->RenderFullSizeImage(filters->GetFilterWithId("neon_lines"));
    loads.FailSaves = true;
    world.Advance(0.5);
    world.Tap(shareWindow->DoneButton());
    world.Advance(0.1);
    EXPECT_EQ(work->filterId, filterBefore);
    EXPECT_FALSE(work->isFinished);
    // The flow still ends for the player; only the record on the work is held back.
    EXPECT_EQ(finished, 1);
}

TEST_F(FinishingWindowsTest, DoneWithANewFilterRecordsItAndDoneWithTheSameChangesNothing)
{
    auto* shareWindow = OpenShare();
    ASSERT_TRUE(shareWindow);
    world.Tap(shareWindow->DoneButton());
    world.Advance(0.1);
    // The work had no filter before, so even the default counts as new and is recorded.
    EXPECT_EQ(work->filterId, filters->DefaultFilter()->Id);
    EXPECT_TRUE(work->isFinished);
    // Comparing the whole list checks both the path and that there was exactly one save.
    EXPECT_EQ(loads.Saved, std::vector<std::string> { work->PreviewTexturePath(world.userImages.DataFolder()) });
    EXPECT_EQ(finished, 1);

    flow->OpenFromColoring(
        work, [this] { ++finished; }, nullptr);
    // The second opening made a new window, and OpenShare works through this pointer, so it has to
    // be replaced first.
    window = dynamic_cast<Filters::FilterSelectWindow*>(world.menu.TopNavigatonController()->TopWindow());
    ASSERT_TRUE(window);
    shareWindow = OpenShare();
    ASSERT_TRUE(shareWindow);
    // Read after the screen has opened, so the comparison covers done alone and not what opening
    // may set.
    const auto stamp = work->lastOpenTimestamp;
    world.Tap(shareWindow->DoneButton());
    world.Advance(0.1);
    EXPECT_EQ(loads.Saved.size(), 1u) << "the same filter writes no new preview";
    EXPECT_EQ(work->lastOpenTimestamp, stamp);
    // Done reports back even when there was nothing to record: 1 from the first round, 2 now.
    EXPECT_EQ(finished, 2);
}

} // namespace
} // namespace Tintara::Testing
