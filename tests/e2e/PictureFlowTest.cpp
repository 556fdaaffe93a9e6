#include "AppRun.h"
#include "Screens.h"
#include "Screenshots.h"
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"
#include "platform/storage/Files.h"

#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Tintara::Testing {
namespace {

using namespace Screens;

const std::string OpenFirstPicture = Size + Wait(MenuFrames) + Tap(FirstThumbnail) + Wait(LoadFrames);

std::vector<std::string> DataFiles(const AppRun& run, const std::regex& name)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(run.DataFolder()))
        if (std::regex_match(entry.path().filename().string(), name))
            found.push_back(entry.path().filename().string());
    return found;
}

std::array<int, 4> PixelAt(const Platform::Image::Image& image, const std::string& at)
{
    std::istringstream xy(at);
    int x = 0, y = 0;
    xy >> x >> y;
    if (image.IsEmpty() || x >= image.Width || y >= image.Height)
        return { -1, -1, -1, -1 };
    const auto* p = &image.Pixels[(static_cast<std::size_t>(y) * image.Width + x) * 4];
    return { p[0], p[1], p[2], p[3] };
}

TEST(PictureFlow, FilledRegionsComeBackWhenContinued)
{
    AppRun run;
    const auto result = run.Play(OpenFirstPicture + "screenshot before.png\n" + Tap(RegionA) + Tap(RegionB) + Wait(60)
        + "screenshot filled.png\nback\n" + Wait(MenuFrames) + Tap(FirstThumbnail) + Wait(30) + Tap(ContinueButton)
        + Wait(LoadFrames) + "screenshot continued.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(DataFiles(run, std::regex(R"(image_\d+_\d+_colors\.png)")).size(), 1u);

    const auto before = ReadPng(run.WorkFolder() / "before.png");
    const auto filled = ReadPng(run.WorkFolder() / "filled.png");
    const auto continued = ReadPng(run.WorkFolder() / "continued.png");
    for (const auto& region : { RegionA, RegionB }) {
        SCOPED_TRACE(region);
        EXPECT_NE(PixelAt(filled, region), PixelAt(before, region)) << "the tap filled nothing";
        EXPECT_EQ(PixelAt(continued, region), PixelAt(filled, region)) << "the colour did not come back";
    }
}

TEST(PictureFlow, BackgroundDuringAGameSavesTexturesAndPreview)
{
    AppRun run;
    // Killed while in the background, as the system may do: what was saved then must be whole.
    const auto result
        = run.PlayUntilKilled(OpenFirstPicture + Tap(RegionA) + Wait(5) + "background\n" + Wait(1'000'000),
            std::regex("Script - line \\d+: wait 1000000"));
    ASSERT_EQ(result.ExitCode, 128 + 9) << result.Output;
    EXPECT_EQ(run.CountLogLines(std::regex("Game Quit")), 0);
    const auto colors = DataFiles(run, std::regex(R"(image_\d+_\d+_colors\.png)"));
    ASSERT_EQ(colors.size(), 1u) << run.LogText();
    for (const std::string prefix : { "", "colorsSecondary_", "paintMap_", "preview_" }) {
        SCOPED_TRACE(prefix);
        const auto image = ReadPng(run.DataFolder() / (prefix + colors.front()));
        EXPECT_FALSE(image.IsEmpty());
    }
    const auto preview = ReadPng(run.DataFolder() / ("preview_" + colors.front()));
    EXPECT_EQ(preview.Width, 512);
}

TEST(PictureFlow, TwoQuickHomeTapsQuitOnce)
{
    AppRun run;
    // The second tap comes two frames after the first, well within the 0.3 s guard.
    const auto result = run.Play(OpenFirstPicture + Tap(RegionA) + Tap(HomeButton) + Tap(HomeButton) + Wait(MenuFrames)
        + "log Game Quit - Cleanup and return to menu\n" + "screenshot menu.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(run.CountLogLines(std::regex("Game Quit - Cleanup and return to menu")), 1) << run.LogText();
    EXPECT_EQ(run.CountLogLines(std::regex("Saving all textures")), 1);
    // The coloring screen stays up for its exit fade, so the second tap reaches the quit guard.
    EXPECT_EQ(run.CountLogLines(std::regex("Trying to quit game many times in quick succession")), 1);
    EXPECT_EQ(run.CountLogLines(std::regex("back on the first screen: quitting")), 0) << "the app itself quit";
}

TEST(PictureFlow, BackClosesTheTopWindowFirst)
{
    AppRun run;
    // The second open of a picture with work on it asks first: continue or start over. The first
    // back closes that dialog; the next one, on the catalogue, asks whether to quit, and quitting
    // sends the app to the back without ending it.
    const auto result = run.Play(OpenFirstPicture + Tap(RegionA) + "back\n" + Wait(MenuFrames) + Tap(FirstThumbnail)
        + Wait(30) + "back\n" + Wait(30) + "log HWButton</color> - called on StartOverWindow\n" + "back\n" + Wait(30)
        + "log HWButton</color> - called on RootNavigationController\n" + "screenshot quit.png\n" + Tap(QuitButton)
        + Wait(30) + "log quit confirmed: sending the app to the back\n" + "foreground\n" + Wait(30) + "back\n"
        + Wait(30) + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(run.CountLogLines(std::regex("Open Coloring Book")), 1);
    // Back in front, the catalogue is still there and asks again.
    EXPECT_EQ(run.CountLogLines(std::regex("HWButton</color> - called on RootNavigationController")), 2);
    EXPECT_EQ(run.CountLogLines(std::regex("quit confirmed: sending the app to the back")), 1);
    EXPECT_EQ(run.LogText().find("Script - the app quit before line"), std::string::npos)
        << "the app went on after the quit question";
}

TEST(PictureFlow, TwoFingerPinchZoomsThePicture)
{
    AppRun run;
    const auto result = run.Play(OpenFirstPicture + Tap(RegionA) + Wait(40) + "screenshot before.png\npinch " + RegionA
        + " 2 20\n" + Wait(30) + "screenshot zoomed.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const auto before = ReadPng(run.WorkFolder() / "before.png");
    const auto zoomed = ReadPng(run.WorkFolder() / "zoomed.png");
    ASSERT_EQ(before.Pixels.size(), zoomed.Pixels.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.Pixels.size(); i += 4)
        changed += before.Pixels[i] != zoomed.Pixels[i] ? 1 : 0;
    // Twice the size moves nearly every line of the picture.
    EXPECT_GT(changed, before.Pixels.size() / 4 / 20);
    // The filled region under the fingers stays under them.
    EXPECT_EQ(PixelAt(zoomed, RegionA), PixelAt(before, RegionA));
    EXPECT_NE(PixelAt(before, RegionA), (std::array<int, 4> { 255, 255, 255, 255 }));
}

// An engine that cannot start (a shader missing from the assets) shows the toast, and the menu
// comes back and stays usable: back closes the toast, another picture can be tried.
TEST(PictureFlow, ColoringEngineThatCannotStartLeavesTheMenuUsable)
{
    LinkedAssets assets;
    const auto shaders = assets.OwnFolder("shaders");
    std::filesystem::copy(
        std::filesystem::path(TINTARA_TEST_ASSETS) / "shaders", shaders, std::filesystem::copy_options::recursive);
    std::filesystem::remove(shaders / "coloring" / "combine.frag");
    AppRun run;
    run.Arguments = { "--assets", assets.Path().string() };
    const std::string secondThumbnail = "180 110";
    const auto result = run.Play(Size + Wait(MenuFrames) + "screenshot menu.png\n" + Tap(FirstThumbnail)
        + Wait(LoadFrames) + "log Toast Message - \nback\n" + Wait(60) + "screenshot after.png\n" + Tap(secondThumbnail)
        + Wait(LoadFrames) + "quit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(run.CountLogLines(std::regex("Open Coloring Book")), 2) << run.LogText();
    EXPECT_EQ(run.CountLogLines(std::regex("the coloring engine did not load")), 2);
    const auto menu = ReadPng(run.WorkFolder() / "menu.png");
    const auto after = ReadPng(run.WorkFolder() / "after.png");
    EXPECT_EQ(PixelAt(after, FirstThumbnail), PixelAt(menu, FirstThumbnail)) << "the menu did not come back";
    // All of it as it was, but for the new-picture countdown (y 55-92), which runs by the wall clock: on
    // a loaded machine a second passes between the two screenshots.
    ASSERT_EQ(after.Width, 360);
    EXPECT_EQ(ChangedPixels(after, menu, 0, 0, 360, 55), 0);
    EXPECT_EQ(ChangedPixels(after, menu, 0, 92, 360, 640), 0);
}

// Milestones of the games-in-progress counter fire once per install, not once per run.
TEST(PictureFlow, GamesInProgressMilestoneFiresOncePerInstall)
{
    AppRun run;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        // The second open asks first: continue the work.
        const std::string continued = start == 0 ? "" : Tap(ContinueButton) + Wait(LoadFrames);
        const auto result = run.Play(OpenFirstPicture + continued + Tap(RegionA) + Wait(5) + "back\n" + Wait(MenuFrames)
            + "log Game Quit - Cleanup and return to menu\nquit\n");
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
    }
    EXPECT_EQ(run.CountLogLines(std::regex("Sent games_in_progress_1$")), 1) << run.LogText();
    EXPECT_EQ(run.CountLogLines(std::regex("Sent games_in_progress_0$")), 2);
}

// The tour is what `make run` plays on a fresh machine: the first start's questions included.
TEST(PictureFlow, DemoTourPlays)
{
    AppRun run(AppRun::Start::FirstRun);
    std::ifstream tour(TINTARA_DEMO_TOUR);
    std::stringstream text;
    text << tour.rdbuf();
    ASSERT_FALSE(text.str().empty());
    run.Arguments = { "--tier", "Medium" }; // as the tour's own command line: every tool on offer
    const auto result = run.Play(text.str());
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    // Two works were made and one deleted at the end.
    std::ifstream works(run.DataFolder() / "user_images");
    const auto list = nlohmann::json::parse(works, nullptr, false);
    EXPECT_EQ(list.is_object() ? list["Items"].size() : 0u, 1u) << run.LogText();
    EXPECT_EQ(run.CountLogLines(std::regex("Open Coloring Book")), 3);
}

} // namespace
} // namespace Tintara::Testing
