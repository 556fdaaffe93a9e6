/*
 * Checks the stack of callbacks behind the back button. A press arrives through the backKey
 * subject and goes to the newest callback alone; popping hands the button back to the one below.
 * The test callbacks write their names into calls, so the order of names shows who was reached.
 */
#include "NavigationFixture.h"

namespace NavigationTests {
namespace {

using Game::Src::UI::Common::HwButtonManager;

struct HwButtonTest : ::testing::Test {
    LogCapture log;
    Platform::Rx::Subject<Platform::Rx::Unit> backKey;
    HwButtonManager manager { backKey.AsObservable() };
    std::vector<std::string> calls;

    std::function<void()> Record(std::string name)
    {
        // The name is captured by value, since the parameter is gone by the time the callback
        // runs.
        return [this, name] { calls.push_back(name); };
    }
};

TEST_F(HwButtonTest, TheNewestCallbackGetsTheBackButton)
{
    manager.PushCallback(Record("menu"));
    manager.PushCallback(Record("sheet"));
    backKey.OnNext({});
    manager.PopCallback();
    backKey.OnNext({});
    EXPECT_EQ(calls, (std::vector<std::string> { "sheet", "menu" }));
}

TEST_F(HwButtonTest, TheBottomCallbackIsNeverPopped)
{
    manager.PopCallback();
    manager.PushCallback(Record("menu"));
    manager.PopCallback();
    // One refusal comes from the empty stack and one from the stack with a single entry. The last
    // callback stays, so the press below still finds "menu".
    EXPECT_EQ(log.Count("Cannot pop callback, only 1 or 0 callbacks on stack"), 2);
    backKey.OnNext({});
    EXPECT_EQ(calls, std::vector<std::string> { "menu" });
}

TEST_F(HwButtonTest, AnEmptyCallbackIsLoggedAndAnEmptyStackIgnored)
{
    backKey.OnNext({});
    // A press with nothing on the stack is normal and stays silent; an empty callback on the stack
    // is a mistake and is logged.
    EXPECT_TRUE(log.Lines.empty());
    manager.PushCallback(nullptr);
    backKey.OnNext({});
    EXPECT_TRUE(
        log.Contains("<color=#BA55D3>HWButton</color> - Callback on the stack was null, this should not happen"));
}

TEST_F(HwButtonTest, ACallbackMayPopItselfWhileItRuns)
{
    manager.PushCallback(Record("menu"));
    manager.PushCallback([this] {
        calls.push_back("sheet");
        // Removes the entry whose callback is running right now. The call must still end cleanly,
        // and the next press goes to "menu".
        manager.PopCallback();
    });
    backKey.OnNext({});
    backKey.OnNext({});
    EXPECT_EQ(calls, (std::vector<std::string> { "sheet", "menu" }));
}

} // namespace
} // namespace NavigationTests
