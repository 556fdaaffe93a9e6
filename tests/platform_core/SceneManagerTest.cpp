/*
 * Loads and unloads named scenes on a clock that the test advances by hand, so scene times are
 * exact. The cases follow a scene from loading, through the subscriptions and callbacks it
 * collects, to its teardown by Unload or by the manager's destructor. The order of teardown steps
 * is recorded in a vector of strings.
 */
#include "platform/core/SceneManager.h"

#include "LogCapture.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/Subject.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Platform::Core {
namespace {

TEST(SceneManager, ScenesLoadAdditivelyWithTheirOwnSceneTime)
{
    Rx::ManualFrameScheduler clock;
    SceneManager scenes(clock);
    clock.Advance(1.0, 0.25);
    Scene* menu = scenes.Load("Menu");
    clock.Advance(2.0, 0.25);
    Scene* coloring = scenes.Load("ColoringBook");
    clock.Advance(0.5, 0.25);
    ASSERT_TRUE(menu && coloring);
    // The menu was loaded after the first Advance, so it counts 2.0 + 0.5 and not the 1.0 before
    // it.
    EXPECT_DOUBLE_EQ(menu->SceneTime(), 2.5);
    EXPECT_DOUBLE_EQ(coloring->SceneTime(), 0.5);
    EXPECT_TRUE(scenes.Unload("ColoringBook"));
    EXPECT_TRUE(scenes.IsLoaded("Menu"));
    EXPECT_FALSE(scenes.IsLoaded("ColoringBook"));
    EXPECT_FALSE(scenes.Unload("ColoringBook"));
}

TEST(SceneManager, SecondLoadOfANameIsRefused)
{
    Rx::ManualFrameScheduler clock;
    SceneManager scenes(clock);
    Testing::LogCapture log(LogLevel::Error);
    Scene* first = scenes.Load("ColoringBook");
    EXPECT_EQ(scenes.Load("ColoringBook"), nullptr);
    // The refused load must leave the first scene in place.
    EXPECT_EQ(scenes.Find("ColoringBook"), first);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(SceneManager, UnloadEndsWhatTheSceneOwnsBeforeAnnouncingIt)
{
    Rx::ManualFrameScheduler clock;
    SceneManager scenes(clock);
    Rx::Subject<int> shared; // a long-lived stream the scene listens to
    std::vector<std::string> order;
    auto announcements
        = scenes.Unloaded().Subscribe([&](const std::string& name) { order.push_back("unloaded " + name); });
    Scene* scene = scenes.Load("ColoringBook");
    int received = 0;
    // The scene's bag owns this subscription, so unloading must remove the observer and the later
    // value 2 goes uncounted.
    scene->Bag() += shared.Subscribe([&](int) { ++received; });
    scene->OnDestroy([&] { order.push_back("destroy first"); });
    scene->OnDestroy([&] { order.push_back("destroy second"); });
    shared.OnNext(1);
    scenes.Unload("ColoringBook");
    shared.OnNext(2);
    EXPECT_EQ(received, 1);
    EXPECT_FALSE(shared.HasObservers());
    // Destroy callbacks run in reverse order of registration, and the announcement comes after
    // them.
    EXPECT_EQ(order, (std::vector<std::string> { "destroy second", "destroy first", "unloaded ColoringBook" }));
}

TEST(SceneManager, TeardownMayUnloadAndQueryScenes)
{
    Rx::ManualFrameScheduler clock;
    // Declared outside the block because the callbacks write to it while the manager is being
    // destroyed.
    std::vector<std::string> destroyed;
    {
        SceneManager scenes(clock);
        Scene* menu = scenes.Load("Menu");
        Scene* coloring = scenes.Load("ColoringBook");
        coloring->OnDestroy([&] {
            // A scene leaves the lookup before its callbacks run, so a nested Unload finds nothing
            // and cannot start a second teardown.
            EXPECT_FALSE(scenes.IsLoaded("ColoringBook"));
            EXPECT_FALSE(scenes.Unload("ColoringBook")); // already on its way out
            destroyed.push_back("ColoringBook");
        });
        menu->OnDestroy([&] { destroyed.push_back("Menu"); });
    }
    // The manager's destructor takes scenes down in reverse order of loading.
    EXPECT_EQ(destroyed, (std::vector<std::string> { "ColoringBook", "Menu" }));
}

} // namespace
} // namespace Platform::Core
