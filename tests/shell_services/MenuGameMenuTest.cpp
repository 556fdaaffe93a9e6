/*
 * Runs the game starter through the adapter that turns its requests into real dialogs and scene
 * loads. A start with earlier work puts up the question window, a tap on one of its buttons
 * answers it, and the scene manager then loads or leaves out the coloring book. Windows and scenes
 * change over time, so the tests advance the world between an action and its check.
 */
#include "shell/services/MenuGameMenu.h"

#include "../screens_modals/MenuWorld.h"
#include "Fakes.h"
#include "shell/services/GameStarter.h"

#include <gtest/gtest.h>

using namespace ShellServicesTests;
using Game::Src::UI::Windows::Modals::StartOverWindow;

namespace {

// The game starter on the app's real menu manager, dialogs and scene manager.
struct StarterOnMenuFixture : ::testing::Test {
    // Comes first because the menu, tracker and store used by the members below belong to it and
    // must outlive them.
    ModalsTests::MenuWorld world;
    TestSupport::LogCapture log;
    Game::Src::Analytics::StackedAnalyticsEventData gamesInProgressData { "games_in_progress" };
    Game::Src::Analytics::StackedAnalyticsEvent gamesInProgress { gamesInProgressData, "games_in_progress", "1",
        world.tracker };
    Game::Src::ColoringBook::Model::ColoringBookParameters parameters;
    FakeAdvertising advertising;
    Game::Src::Services::MenuGameMenu gameMenu { world.menu };
    Game::Src::Services::GameStarter starter { { parameters, world.userImages, gamesInProgress, advertising,
        gameMenu } };
    Game::Src::Model::Picture picture;

    void SetUp() override
    {
        advertising.Enabled = false;
        picture.Id = 12;
    }
    // Gives the last open window if it is the start-over question, and null if nothing is open or
    // another kind of window is last.
    StartOverWindow* Question()
    {
        auto open = world.menu.OpenWindows();
        return open.empty() ? nullptr : dynamic_cast<StartOverWindow*>(open.back());
    }
    bool ColoringBookLoaded() const { return world.scenes.IsLoaded("ColoringBook"); }
};

} // namespace

TEST_F(StarterOnMenuFixture, ContinueClosesTheQuestionAtOnceAndLoadsTheScene)
{
    // Without this earlier image StartLatest would open the picture directly and there would be no
    // question to tap.
    auto earlier = world.userImages.CreateNewUserImage(picture);
    starter.StartLatest(picture);
    world.Advance(0.5);
    ASSERT_NE(Question(), nullptr);

    world.Tap(Question()->DialogButtons().Continue);
    // Checked before time advances, so a closing animation would still leave the window counted
    // here.
    EXPECT_EQ(world.menu.WindowsCount(), 0) << "closed without its animation";
    world.Advance(0.1);

    EXPECT_TRUE(ColoringBookLoaded());
    EXPECT_EQ(parameters.UserImage, earlier);
    EXPECT_EQ(world.EventCount("continue_clicked"), 1);
    EXPECT_FALSE(log.HasError());
}

TEST_F(StarterOnMenuFixture, ClosingTheQuestionOpensNoPicture)
{
    world.userImages.CreateNewUserImage(picture);
    starter.StartLatest(picture);
    world.Advance(0.5);

    world.Tap(Question()->DialogButtons().Close);
    world.Advance(0.5);

    EXPECT_EQ(world.menu.WindowsCount(), 0);
    EXPECT_FALSE(ColoringBookLoaded());
    EXPECT_FALSE(starter.IsGameOpen());
    // The whole list is compared, so this also shows that no event for a started game was sent.
    EXPECT_EQ(world.engine.Names, std::vector<std::string> { "start_over_cancelled" });
}

TEST_F(StarterOnMenuFixture, OnlyAReturnWithShowAdCountsAsReturnedToTheMenu)
{
    for (bool showAd : { false, true }) {
        SCOPED_TRACE(showAd);
        // The count carries over from one pass to the next, so each pass measures only its own
        // change: 0 for false, 1 for true.
        const int before = world.returnedToMenuCount.CurrentValue();
        starter.StartUserImage(picture, nullptr);
        world.Advance(0.1);
        ASSERT_TRUE(ColoringBookLoaded());

        starter.Close(showAd);
        world.Advance(0.1);

        EXPECT_FALSE(ColoringBookLoaded());
        EXPECT_EQ(world.returnedToMenuCount.CurrentValue(), before + (showAd ? 1 : 0));
    }
}
