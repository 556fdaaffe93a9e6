/*
 * Drives a TabBarController by taps and direct calls, and checks when tab screens are made, which
 * tab stays selected, and when the review button and the notification mark appear. Open fills four
 * items, three with a factory that counts its calls in the fixture's made array, and steps one
 * frame so that the bar has its buttons before a test indexes them. The banner stream, the pending
 * answer and the notification flag then change the bar from outside, while SelectTab and taps
 * change it from within.
 */
#include "BrowserWorld.h"
#include "shell/tab_bar/TabBarController.h"

#include <gtest/gtest.h>

namespace BrowserTests {
namespace {

using namespace Game::Src::UI::TabBarController;

class Screen final : public Game::Src::UI::Window {
public:
    // The counter belongs to the fixture, so a test sees how often a factory ran even for a tab
    // whose screen it never asks for.
    explicit Screen(int& made)
        : Window("Screen")
    {
        ++made;
    }
    void OnBackButton() override { ++Backs; }
    std::string AnalyticsId() const override { return "screen"; }
    int Backs = 0;
};

struct TabBarTest : testing::Test {
    BrowserWorld world;
    // One slot for each item that has a screen; the review item has no factory and so no slot.
    int made[3] = { 0, 0, 0 };
    Brelk::Variables::BoolVariable notification { "has_notification", false };

    TabBarController& Open()
    {
        std::vector<Item> items(4);
        // Stops at 3 because the fourth item gets no screen. The index is captured by value, so
        // each factory goes on counting in its own slot after the loop has ended.
        for (int i = 0; i < 3; ++i)
            items[static_cast<std::size_t>(i)].ScreenTemplate = [this, i] { return std::make_unique<Screen>(made[i]); };
        items[0].LocalizableTermAndroid = "Library";
        items[1].LocalizableTermAndroid = "My Work";
        items[1].HasNotification = Brelk::Variables::BoolReference(notification);
        items[2].LocalizableTermAndroid = "Settings";
        items[3].LocalizableTermAndroid = "Rate now";
        items[3].OpenReviewWindowFullScreen = true;
        auto& bar = world.canvas.AddChild<TabBarController>(TabBarController::Dependencies { .Look = world.theme,
            .Localization = world.localization,
            .Tweens = world.tweens,
            .ReviewManager = world.review,
            .Items = items });
        world.Step();
        return bar;
    }
};

TEST_F(TabBarTest, TabScreensAreMadeOnFirstSelectionAndKept)
{
    auto& bar = Open();
    // Opening selects tab 0 by itself, so its screen exists before the first tap, while tab 1
    // still waits for one.
    EXPECT_EQ(made[0], 1);
    EXPECT_EQ(made[1], 0);
    EXPECT_EQ(bar.Bar().Buttons().size(), 3u) << "no review tab while no review is wanted";
    EXPECT_EQ(bar.Bar().Buttons()[1]->Title().ShownText(), "My Work");
    world.Tap(*bar.Bar().Buttons()[1]);
    EXPECT_EQ(made[1], 1);
    EXPECT_EQ(bar.ActiveWindow(), bar.TabScreen(1));
    EXPECT_FALSE(bar.TabScreen(0)->IsActiveSelf());
    world.Tap(*bar.Bar().Buttons()[1]);
    EXPECT_TRUE(bar.Bar().Buttons()[1]->IsOn()) << "tapping the selected tab keeps it";
    bar.SelectTab(0);
    EXPECT_EQ(made[0], 1) << "the first screen is kept";
    EXPECT_TRUE(bar.TabScreen(0)->IsActiveSelf());
    bar.OnBackButton();
    // The cast holds because the factories in Open make nothing but Screen objects.
    EXPECT_EQ(static_cast<Screen*>(bar.TabScreen(0))->Backs, 1);
}

TEST_F(TabBarTest, TheReviewTabComesWithTheBannerAndAsksWithoutLeavingTheTab)
{
    auto& bar = Open();
    world.Tap(*bar.Bar().Buttons()[1]);
    world.review.Banner.OnNext(true);
    world.Step();
    ASSERT_EQ(bar.Bar().Buttons().size(), 4u);
    EXPECT_EQ(bar.ActiveWindow(), bar.TabScreen(0)) << "rebuilding selects the first tab";
    // Tab 2 is selected first because a rebuild falls back to tab 0: ending on 2 proves that the
    // review tap neither moved the selection nor rebuilt the bar.
    world.Tap(*bar.Bar().Buttons()[2]);
    world.Tap(*bar.Bar().Buttons()[3]);
    EXPECT_EQ(world.review.RateNows, 1);
    EXPECT_EQ(bar.ActiveWindow(), bar.TabScreen(2)) << "the bar keeps the tab selected before";
    EXPECT_TRUE(bar.Bar().Buttons()[2]->IsOn());
    EXPECT_FALSE(bar.Bar().Buttons()[3]->IsOn());

    world.review.Rated = true;
    // The rating is recorded before the answer arrives, and a frame passes before the buttons are
    // counted again.
    world.review.PendingAnswer();
    world.Step();
    EXPECT_EQ(bar.Bar().Buttons().size(), 3u);
}

TEST_F(TabBarTest, OutOfRangeSelectionIsLoggedAndItemsMapToTheirButtons)
{
    auto& bar = Open();
    TestSupport::LogCapture log;
    // The limit in the message is the number of items, 4, and not the 3 buttons on show.
    bar.SelectTab(5);
    EXPECT_TRUE(log.Contains("Tried to select tab \"5\" which is greater than number of tabs \"4\""));
    // The review item has no button: selecting it must not reach past the buttons.
    bar.SelectTab(3);
    EXPECT_EQ(bar.Bar().Buttons().size(), 3u);
    bar.SelectTab(2);
    EXPECT_EQ(bar.ActiveWindow(), bar.TabScreen(2));
}

TEST_F(TabBarTest, TheNotificationMarkFollowsItsFlag)
{
    auto& bar = Open();
    const auto& mark = bar.Bar().Buttons()[1]->NotificationIcon();
    EXPECT_FALSE(mark.IsActiveSelf());
    // No frame is stepped between the change and the check, so the mark has to react to the flag
    // at once, in both directions.
    notification.SetCurrentValue(true);
    EXPECT_TRUE(mark.IsActiveSelf());
    notification.SetCurrentValue(false);
    EXPECT_FALSE(mark.IsActiveSelf());
}

} // namespace
} // namespace BrowserTests
