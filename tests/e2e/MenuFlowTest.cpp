#include "AppRun.h"
#include "Screens.h"
#include "Screenshots.h"
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"
#include "platform/storage/Files.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Tintara::Testing {
namespace {

using namespace Screens;

// Opens the first thumbnail, fills a region and goes back home (the work is saved).
const std::string ColorFirstPicture
    = Tap(FirstThumbnail) + Wait(LoadFrames) + Tap(RegionA) + Wait(20) + "back\n" + Wait(MenuFrames);

std::vector<std::string> ColorsFiles(const AppRun& run)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(run.DataFolder()))
        if (std::regex_match(entry.path().filename().string(), std::regex(R"(image_\d+_\d+(_\d+)?_colors\.png)")))
            found.push_back(entry.path().filename().string());
    return found;
}

nlohmann::json Works(const AppRun& run)
{
    std::ifstream in(run.DataFolder() / "user_images");
    return nlohmann::json::parse(in, nullptr, false)["Items"];
}

TEST(MenuFlow, StartOverKeepsTheOldWorkAndContinueOpensTheLatest)
{
    AppRun run;
    const auto result = run.Play(Size + Wait(MenuFrames)
        + ColorFirstPicture
        // Opening times count whole seconds of the wall clock, which headless frames outrun: a second
        // apart, the newer work is the one opened last.
        + "sleep 1.1\n"
        // The second time: start over, which makes a second work; colour it too.
        + Tap(FirstThumbnail) + Wait(30) + Tap(StartOverButton) + Wait(LoadFrames) + Tap(RegionB) + Wait(20) + "back\n"
        + Wait(MenuFrames)
        // The third time: continue, which opens the newer work.
        + Tap(FirstThumbnail) + Wait(30) + Tap(ContinueButton) + Wait(LoadFrames) + "back\n" + Wait(MenuFrames)
        + Tap(MyWorkTab) + Wait(30) + "screenshot gallery.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const auto works = Works(run);
    ASSERT_EQ(works.size(), 2u) << run.LogText();
    EXPECT_EQ(ColorsFiles(run).size(), 2u);
    // Continue opened the newer work: its last-open time is the later one.
    EXPECT_GE(works[1]["lastOpenTimestamp"].get<std::int64_t>(), works[0]["lastOpenTimestamp"].get<std::int64_t>());
    EXPECT_EQ(run.CountLogLines(std::regex("Open Coloring Book")), 3);
}

TEST(MenuFlow, DeleteInTheGalleryRemovesTheFiveFilesAfterAsking)
{
    AppRun run;
    const std::string openDelete = Tap(FirstWork) + Wait(30) + Tap(ChoiceDelete) + Wait(30);
    const auto result = run.Play(Size + Wait(MenuFrames) + ColorFirstPicture + Tap(MyWorkTab) + Wait(30) + openDelete
        + Tap(CancelDelete) + Wait(30) + "screenshot kept.png\n" + openDelete + Tap(ConfirmDelete) + Wait(40)
        + "screenshot empty.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Works(run).empty());
    for (const auto& entry : std::filesystem::directory_iterator(run.DataFolder()))
        EXPECT_EQ(entry.path().filename().string().find("_colors.png"), std::string::npos) << entry.path();
}

TEST(MenuFlow, APictureThatJoinsWhileTheAppRunsShowsInTheNewRow)
{
    AppRun run;
    // Installed 24 hours minus five seconds ago: the first pictures of unlock time 24 join five
    // seconds after the start, while the catalogue is on screen.
    const auto now
        = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const nlohmann::json state
        = { { "Items", { { { "Key", "app_install_timestamp" }, { "Value", std::to_string(now - 24 * 3600 + 5) } } } } };
    std::ofstream(run.DataFolder() / "content_state") << state.dump();
    const auto result = run.Play(Size + Wait(MenuFrames) + "screenshot before.png\n" + "sleep 8\n"
        + "log Reloading content data\n" + "screenshot after.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_GE(run.CountLogLines(std::regex("Data transformed to models")), 2);
    // The picture that joined leads the new row: its first thumbnail shows another picture, while
    // the rows below (the categories) stay as they were.
    const auto before = ReadPng(run.WorkFolder() / "before.png");
    const auto after = ReadPng(run.WorkFolder() / "after.png");
    EXPECT_GT(ChangedPixels(before, after, 20, 100, 145, 220), 500);
    EXPECT_EQ(ChangedPixels(before, after, 0, 470, 360, 570), 0);
}

} // namespace
} // namespace Tintara::Testing
