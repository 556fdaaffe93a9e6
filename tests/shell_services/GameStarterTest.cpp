/*
 * Drives the game starter against a fake menu, fake advertising and a hand-moved clock, while the
 * store of user images is real and writes to a temporary folder. A start asks the menu a question
 * if the picture has earlier work, may wait for an advertisement, then fills the shared parameters
 * and opens the coloring book. Close runs the other way and leaves the starter ready for another
 * start. The tests read the outcome from the fakes' counters, from the parameters and from the
 * captured log.
 */
#include "shell/services/GameStarter.h"

#include "Fakes.h"

#include <gtest/gtest.h>

using namespace ShellServicesTests;
using Game::Src::Model::Picture;
using Game::Src::Model::UserImagePtr;
using Game::Src::Services::GameStarter;
using Game::Src::Services::UserImagesService;

namespace {

// The id also goes into the URL, so two calls with the same id give equal pictures and different
// ids give different ones.
Picture MakePicture(int id)
{
    Picture picture;
    picture.Id = id;
    picture.Url = "https://content.example/" + std::to_string(id) + ".png";
    return picture;
}

// Members are built from top to bottom and destroyed in reverse, so each one must stand below
// those it is given. The starter comes after the parameters, store, event, advertising and menu it
// works on.
struct GameStarterFixture : ::testing::Test {
    TestSupport::TempFolder folder;
    TestSupport::FakeClock clock;
    TestSupport::TestVariable<bool> trackingEnabled { "tracking_enabled", true };
    RecordingEngine engine;
    SilentRemote remote;
    Game::Src::Analytics::AnalyticsTracker tracker { engine, remote, trackingEnabled,
        Game::Src::Analytics::AnalyticsTracker::Build::Debug };
    Game::Src::Analytics::StackedAnalyticsEventData gamesInProgressData { "games_in_progress" };
    Game::Src::Analytics::StackedAnalyticsEvent gamesInProgress { gamesInProgressData, "games_in_progress", "1.3",
        tracker };
    UserImagesService userImages { folder.String(), clock.Function() };
    // The starter writes its choice here and the tests read it back, so both must use this same
    // object.
    Game::Src::ColoringBook::Model::ColoringBookParameters parameters;
    FakeAdvertising advertising;
    FakeMenu menu;
    GameStarter starter { { parameters, userImages, gamesInProgress, advertising, menu } };
    TestSupport::LogCapture log;

    void SetUp() override
    {
        userImages.LoadData();
        // Without advertising a start or close finishes inside the call, which lets most tests
        // check the result on the next line. Tests about waiting switch it on again.
        advertising.Enabled = false;
    }

    // Earlier work on the picture: an older one and the one opened last.
    UserImagePtr AddEarlierWork(const Picture& picture)
    {
        auto older = userImages.CreateNewUserImage(picture);
        clock.Now += std::chrono::seconds(5);
        auto latest = userImages.CreateNewUserImage(picture);
        clock.Now += std::chrono::seconds(5);
        userImages.UpdateLastOpenTimestamp(older);
        clock.Now += std::chrono::seconds(5);
        userImages.UpdateLastOpenTimestamp(latest);
        clock.Now += std::chrono::seconds(5);
        return latest;
    }
};

} // namespace

TEST_F(GameStarterFixture, NewPictureOpensANewUserImageNamedWithItsIdAndTheCurrentSecond)
{
    starter.StartLatest(MakePicture(7));

    EXPECT_EQ(menu.QuestionsOpened, 0);
    EXPECT_EQ(menu.ColoringBookOpens, 1);
    EXPECT_TRUE(starter.IsGameOpen());
    EXPECT_EQ(parameters.Picture, MakePicture(7));
    ASSERT_TRUE(parameters.UserImage);
    // The clock stands still in this test, so the second read here is the one used when the image
    // was created.
    EXPECT_EQ(parameters.UserImage->colorsFileName, "image_7_" + std::to_string(clock.Seconds()) + "_colors.png");
    EXPECT_EQ(userImages.UserImages().size(), 1u);
}

TEST_F(GameStarterFixture, EarlierWorkAsksAndContinueOpensTheWorkOpenedLast)
{
    const auto picture = MakePicture(3);
    const auto latest = AddEarlierWork(picture);

    starter.StartLatest(picture);
    ASSERT_EQ(menu.QuestionsOpened, 1);
    EXPECT_EQ(menu.ColoringBookOpens, 0) << "nothing opens before the answer";

    // The answer goes through the callback the starter handed over with the question, so the
    // opening has happened by the next line.
    menu.Answer(Result::Continue);
    EXPECT_EQ(menu.QuestionsClosed, 1);
    EXPECT_EQ(menu.ColoringBookOpens, 1);
    EXPECT_EQ(parameters.UserImage, latest);
    EXPECT_EQ(userImages.UserImages().size(), 2u);
}

TEST_F(GameStarterFixture, StartOverOpensANewWorkAndKeepsTheOldOnes)
{
    const auto picture = MakePicture(3);
    const auto latest = AddEarlierWork(picture);

    starter.StartLatest(picture);
    menu.Answer(Result::StartOver);

    EXPECT_EQ(menu.QuestionsClosed, 1);
    EXPECT_EQ(menu.ColoringBookOpens, 1);
    ASSERT_TRUE(parameters.UserImage);
    EXPECT_NE(parameters.UserImage, latest);
    // The new work differs from the latest one but carries the picture's id, 3, and the store
    // grows from two images to three.
    EXPECT_EQ(parameters.UserImage->id, 3);
    EXPECT_EQ(userImages.UserImages().size(), 3u);
}

TEST_F(GameStarterFixture, AnUnknownAnswerIsLoggedAndOpensNothing)
{
    const auto picture = MakePicture(3);
    AddEarlierWork(picture);

    starter.StartLatest(picture);
    // The cast makes a value that matches neither Continue nor StartOver. The question still has
    // to close, or it would stay on screen with no game behind it.
    menu.Answer(static_cast<Result>(5));

    EXPECT_TRUE(log.Contains("Unsupported action 5"));
    EXPECT_EQ(menu.QuestionsClosed, 1);
    EXPECT_EQ(menu.ColoringBookOpens, 0);
    EXPECT_FALSE(starter.IsGameOpen());
}

TEST_F(GameStarterFixture, ASecondStartWhileAGameIsOpenIsRefused)
{
    // A null user image makes the starter create one.
    starter.StartUserImage(MakePicture(1), nullptr);
    starter.StartUserImage(MakePicture(2), nullptr);

    EXPECT_EQ(log.Count("Trying to open a game while other game is in progress, this should not happen"), 1);
    EXPECT_EQ(menu.ColoringBookOpens, 1);
    EXPECT_EQ(parameters.Picture.Id, 1);
    // The refusal comes before an image is created, so the second picture leaves nothing in the
    // store.
    EXPECT_EQ(userImages.UserImages().size(), 1u);
}

TEST_F(GameStarterFixture, CloseCountsTheReturnToTheMenuOnlyWithShowAd)
{
    // Both passes use one starter, so the second also shows that a closed game can be followed by
    // a new start.
    for (bool showAd : { false, true }) {
        SCOPED_TRACE(showAd);
        menu.ColoringBookCloses.clear();
        starter.StartUserImage(MakePicture(1), nullptr);
        int quitStarts = 0;
        // The handle is declared after the counter and is therefore destroyed before it, at the
        // end of each pass.
        auto quit = starter.OnGameQuitStarted().Subscribe([&](const Platform::Rx::Unit&) { ++quitStarts; });

        starter.Close(showAd);

        EXPECT_EQ(quitStarts, 1);
        EXPECT_FALSE(starter.IsGameOpen());
        EXPECT_EQ(menu.ColoringBookCloses, std::vector<bool> { showAd });
        EXPECT_EQ(gamesInProgress.Data().CurrentEventsCount, userImages.UserImagesCountValue());
    }
    EXPECT_FALSE(log.HasError());
}

TEST_F(GameStarterFixture, CloseWithNoOpenGameLogsAndStillUnloadsTheScene)
{
    // The flag still reaches the menu although there is no game to end, so a scene left loaded
    // would be removed.
    starter.Close(true);

    EXPECT_TRUE(log.Contains("Trying to close the game while game is not open, this should not happen"));
    EXPECT_EQ(menu.ColoringBookCloses, std::vector<bool> { true });
}

TEST_F(GameStarterFixture, AStartWaitsForTheInterstitialAndASecondTapReplacesTheWait)
{
    advertising.Enabled = true;
    // While the advertisement is pending the game does not count as open. The second start is
    // therefore accepted, unlike in the test above, and takes the place of the first.
    starter.StartUserImage(MakePicture(1), nullptr);
    starter.StartUserImage(MakePicture(2), nullptr);
    EXPECT_EQ(menu.ColoringBookOpens, 0);
    EXPECT_EQ(advertising.ShowAdRequests, (std::vector<bool> { false, false }));

    advertising.Finish();

    EXPECT_EQ(menu.ColoringBookOpens, 1);
    EXPECT_EQ(parameters.Picture.Id, 2);
    EXPECT_FALSE(log.HasError());
}

TEST_F(GameStarterFixture, CloseWithAdsWaitsForTheInterstitialOnlyWhenAskedTo)
{
    advertising.Enabled = true;
    starter.StartColoringBook(MakePicture(1), nullptr);
    starter.Close(false);
    EXPECT_EQ(menu.ColoringBookCloses, std::vector<bool> { false }) << "no advertisement: closes at once";
    // Finish has not been called yet, so neither this start nor this close has left an
    // advertisement pending.
    EXPECT_FALSE(advertising.Waiting());

    starter.StartColoringBook(MakePicture(1), nullptr);
    starter.Close(true);
    // The one entry is from the first close; the second is held back until Finish.
    EXPECT_EQ(menu.ColoringBookCloses.size(), 1u);
    EXPECT_FALSE(starter.IsGameOpen()) << "idle before the scene unloads";

    advertising.Finish();
    EXPECT_EQ(menu.ColoringBookCloses, (std::vector<bool> { false, true }));
}

TEST_F(GameStarterFixture, GamesInProgressMilestonesFollowTheUserImages)
{
    // Three different ids give three images, and closing after each start keeps the next one from
    // being refused. The milestone's name is the event's name with the count added, here
    // games_in_progress_3.
    for (int id : { 1, 2, 3 }) {
        starter.StartUserImage(MakePicture(id), nullptr);
        starter.Close(false);
    }
    EXPECT_EQ(gamesInProgress.Data().CurrentEventsCount, 3);
    EXPECT_NE(std::find(engine.Names.begin(), engine.Names.end(), "games_in_progress_3"), engine.Names.end());
}

TEST_F(GameStarterFixture, IsTrackedAsGameStarted)
{
    EXPECT_EQ(starter.AnalyticsId(), "game started");
}
