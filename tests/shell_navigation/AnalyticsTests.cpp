/*
 * Checks which window_open events are published, and in what order, when windows are opened and
 * pushed. The event goes through a real tracker into RecordingEngine, which keeps the window ids,
 * while the remote side is a stub that does nothing. The test builds a manager and a context of
 * its own so that both carry the event.
 */
#include "NavigationFixture.h"
#include "TempFolder.h"
#include "content/services/UserImagesService.h"

namespace NavigationTests {
namespace {

using namespace Platform::Services::Analytics;

struct RecordingEngine final : IEngineAnalytics {
    std::vector<std::string> WindowIds;
    void CustomEvent(const std::string& name, const AnalyticsParameters& parameters) override
    {
        // Other events are ignored. For this one, at and get throw if the id is missing or is not
        // a string, so a malformed event fails the test.
        if (name == "window_open")
            WindowIds.push_back(std::get<std::string>(parameters.at("window_id")));
    }
};

struct SilentRemote final : IRemoteAnalytics {
    bool IsInitialized() const override { return false; }
    void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override { }
    void DropPending() override { }
};

struct WindowOpenAnalyticsTest : MenuFixture {
    Tintara::Testing::TempFolder folder;
    RecordingEngine engine;
    SilentRemote remote;
    Brelk::Variables::BoolVariable tracking { "tracking", true };
    // Built from the engine, remote and tracking members above it, and itself used by windowOpen
    // below, so the declaration order has to stay.
    Game::Src::Analytics::AnalyticsTracker tracker { engine, remote, tracking,
        Game::Src::Analytics::AnalyticsTracker::Build::Debug };
    Game::Src::Services::UserImagesService userImages { folder.String() };
    Game::Src::Analytics::AnalyticsEvent windowOpen { "window_open", tracker, userImages };
};

TEST_F(WindowOpenAnalyticsTest, OpeningAndPushingPublishWithTheWindowAsOrigin)
{
    Platform::Ui::Canvas ownCanvas;
    MenuManager manager(
        { ownCanvas, windows, scenes, frames, hwButtons, events, termsAccepted, returnedToMenuCount, &windowOpen });
    // The factory below captures this context by reference, so it must live as long as windows can
    // still be created.
    WindowContext ownContext { .Menu = manager, .Tweens = tweens, .WindowOpenAnalyticsEvent = &windowOpen };
    windows.Register<RootNavigationController>([&] {
        return std::make_unique<RootNavigationController>(ownContext, [] { return std::make_unique<Screen<0>>(); });
    });
    RegisterScreen<1>();

    auto* controller = manager.OpenWindow<RootNavigationController>();
    // The pushed screen goes through the controller, not the manager, which is why the context
    // needs the event too.
    controller->PushWindow<Screen<1>>(false);
    manager.OpenWindow<RootNavigationController>(); // shown again: published again

    // The root screen reports before the controller that holds it. The last entry comes from the
    // repeated open, which publishes for the controller but not again for its screens.
    EXPECT_EQ(engine.WindowIds,
        (std::vector<std::string> {
            "screen_0", "main_menu_navigation_controller", "screen_1", "main_menu_navigation_controller" }));
}

} // namespace
} // namespace NavigationTests
