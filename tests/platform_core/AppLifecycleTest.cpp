/*
 * Puts an application's focus, pause and quit states through a series of calls, some repeated, and
 * records the notifications in one list. Comparing the whole list checks their order as well as
 * the absence of duplicates.
 */
#include "platform/core/AppLifecycle.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Platform::Core {
namespace {

TEST(AppLifecycle, PublishesChangesOnlyAndQuitsOnce)
{
    AppLifecycle app;
    std::vector<std::string> seen;
    Rx::DisposableBag bag;
    bag += app.FocusGained().Subscribe([&](Rx::Unit) { seen.push_back("focus+"); });
    bag += app.FocusLost().Subscribe([&](Rx::Unit) { seen.push_back("focus-"); });
    bag += app.Paused().Subscribe([&](Rx::Unit) { seen.push_back("paused"); });
    bag += app.Resumed().Subscribe([&](Rx::Unit) { seen.push_back("resumed"); });
    // The third callback is the stream's completion, which must follow the quit notification once,
    // even though Quit is called twice.
    bag += app.Quitting().Subscribe(
        [&](Rx::Unit) { seen.push_back("quit"); }, nullptr, [&] { seen.push_back("quit done"); });

    app.SetFocus(true); // already focused at start
    app.SetFocus(false);
    app.SetFocus(false);
    app.SetPaused(true);
    app.SetPaused(true);
    app.SetPaused(false);
    app.SetFocus(true);
    app.Quit();
    app.Quit();

    EXPECT_EQ(seen, (std::vector<std::string> { "focus-", "paused", "resumed", "focus+", "quit", "quit done" }));
    EXPECT_TRUE(app.IsQuitting());
    // Subscribing after the quit must still report completion, and must do so during the Subscribe
    // call.
    bool lateCompleted = false;
    auto late = app.Quitting().Subscribe([](Rx::Unit) {}, nullptr, [&] { lateCompleted = true; });
    EXPECT_TRUE(lateCompleted);
}

} // namespace
} // namespace Platform::Core
