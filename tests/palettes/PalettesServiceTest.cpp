/*
 * Checks that PalettesService waits a fixed number of frames after its construction before it has
 * the model load the default palettes, and that it does so once. The tests step the frames by hand
 * and count loads through the model's change notification. Destroying the service during the wait
 * cancels the load.
 */
#include "palettes/model/PalettesService.h"

#include "PalettesTestSupport.h"
#include "platform/rx/ManualFrameScheduler.h"

#include <gtest/gtest.h>

namespace {

using namespace Game::Src::Palettes;

// One solid palette is enough to see that a load took place. The custom defaults are valid
// documents without items, so they add nothing to the sets.
PalettesModel::DesignerTexts Texts()
{
    PalettesModel::DesignerTexts texts;
    texts.StaticSolidPalettesJsonAndroid
        = R"({"Version":2,"Items":[{"Name":"s","Color":"#FFF","ColorSecondary":"#FFF","Colors":["#F00","#F00"]}]})";
    texts.DefaultCustomSolidPalette = R"({"Version":2,"Items":[]})";
    texts.DefaultCustomGradientPalette = R"({"Version":2,"Items":[]})";
    return texts;
}

struct ServiceFixture : ::testing::Test {
    PalettesTest::TempFolder folder;
    PalettesTest::LogCapture log;
    Platform::Rx::ManualFrameScheduler scheduler;
    PalettesModel model { Texts(), folder.Path(), "/assets", scheduler };
    int loads = 0;
    // Declared last, so it ends before the counter and the model it refers to. It subscribes
    // before any service exists, so no load can go uncounted.
    Platform::Rx::Subscription counting
        = model.OnPalettesChanged().Subscribe([this](const Platform::Rx::Unit&) { ++loads; });
};

TEST_F(ServiceFixture, LoadsFifteenFramesAfterItStarts)
{
    scheduler.Step(); // the service may start on any frame
    PalettesService service(model, scheduler);
    // Runs one frame fewer than the delay, so the single Step after the checks is the one that
    // must load.
    for (int frame = 1; frame < PalettesService::LoadDelayFrames; ++frame)
        scheduler.Step();
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(model.GetPalettesForTool(PalettesModel::ToolType::Fill), nullptr);
    scheduler.Step();
    EXPECT_EQ(loads, 1);
    EXPECT_NE(model.GetPalettesForTool(PalettesModel::ToolType::Fill), nullptr);
    EXPECT_TRUE(log.Contains(Platform::Core::LogLevel::Info, "Palettes Service - Load default"));
    // Many more frames pass to show that the delay does not start over after the load.
    for (int frame = 0; frame < 40; ++frame)
        scheduler.Step();
    EXPECT_EQ(loads, 1);
}

TEST_F(ServiceFixture, ServiceGoneBeforeTheDelayLoadsNothing)
{
    {
        // The service lives for one frame only. The 30 frames that follow must not load through a
        // service that is gone.
        PalettesService service(model, scheduler);
        scheduler.Step();
    }
    for (int frame = 0; frame < 30; ++frame)
        scheduler.Step();
    EXPECT_EQ(loads, 0);
}

} // namespace
