#include "AppRun.h"
#include "Screens.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Tintara::Testing {
namespace {

namespace fs = std::filesystem;

enum class Hostile { Fifo, DeviceLink, Sparse };

void Plant(const fs::path& path, Hostile kind)
{
    switch (kind) {
    case Hostile::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        break;
    case Hostile::DeviceLink:
        fs::create_symlink("/dev/zero", path);
        break;
    case Hostile::Sparse: {
        std::ofstream sparse(path, std::ios::binary);
        sparse.seekp(std::streamoff { 4 } << 30);
        sparse.put('}');
        break;
    }
    }
}

// Each persisted document of the data folder replaced by something that is no sane file: start-up
// neither hangs (FIFO) nor allocates gigabytes (/dev/zero, a 4 GB sparse file); the thing is kept as
// ".bad" and the app goes on with defaults.
TEST(DataFolder, HostileFilesAreMovedAsideAndStartUpGoesOn)
{
    for (const std::string name : { "user_images", "shell_state", "preferences.json", "custom_palettesv2" }) {
        for (const auto kind : { Hostile::Fifo, Hostile::DeviceLink, Hostile::Sparse }) {
            SCOPED_TRACE(name + " as hostile kind " + std::to_string(static_cast<int>(kind)));
            AppRun run;
            Plant(run.DataFolder() / name, kind);
            const auto result = run.Play(Screens::Size + "wait 30\nquit\n");
            ASSERT_EQ(result.ExitCode, 0) << result.Output;
            EXPECT_NE(run.LogText().find("refused to read \"" + (run.DataFolder() / name).string()), std::string::npos)
                << run.LogText();
            std::error_code ec;
            EXPECT_NE(fs::symlink_status(run.DataFolder() / (name + ".bad"), ec).type(), fs::file_type::not_found)
                << "not kept aside";
            const auto now = fs::symlink_status(run.DataFolder() / name, ec).type();
            EXPECT_TRUE(now == fs::file_type::regular || now == fs::file_type::not_found) << "still in place";
        }
    }
}

// A link in the data folder never sends the app's writes elsewhere: the appended files refuse it,
// the files replaced as a whole replace the link itself. The linked files stay as they were.
TEST(DataFolder, LinksAreNeverWrittenThrough)
{
    TempFolder outside;
    AppRun run;
    const std::vector<std::string> names { "tintara.log", "analytics_events.jsonl", "user_images", "preferences.json",
        "shell_state", "custom_palettesv2" };
    for (const auto& name : names) {
        std::ofstream(outside / name) << "precious\n";
        fs::create_symlink(outside / name, run.DataFolder() / name);
    }
    const auto result = run.Play(Screens::Size + "wait 30\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        std::ifstream in(outside / name);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text, "precious\n");
    }
    EXPECT_NE(result.Output.find("tintara.log"), std::string::npos) << "the refused log file is not named";
}

// Temp files of a save that a kill interrupted are swept at the next start.
TEST(DataFolder, StartUpSweepsTempFilesOfAKilledSave)
{
    AppRun run;
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const std::string stale = "paintMap_image_1_5_colors.png.tmp." + std::to_string(ended) + ".4";
    std::ofstream(run.DataFolder() / stale) << "torn";
    const auto result = run.Play(Screens::Size + "wait 3\nlog removed 1 temporary files\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_FALSE(fs::exists(run.DataFolder() / stale));
}

// A saved work's image files are held to the decoder's pixel cap: a paint map that is a link to
// /dev/zero or a 4 GB sparse file stops the opening with the failure toast, the menu stays usable.
TEST(DataFolder, HostileImageOfAWorkFailsItsOpening)
{
    using namespace Screens;
    for (const auto kind : { Hostile::DeviceLink, Hostile::Sparse }) {
        SCOPED_TRACE(static_cast<int>(kind));
        AppRun run;
        const std::string open = Size + "wait " + std::to_string(MenuFrames) + "\ntap " + FirstThumbnail + "\nwait "
            + std::to_string(LoadFrames) + "\n";
        ASSERT_EQ(run.Play(open + "tap " + RegionA + "\nwait 30\nback\nwait 60\nquit\n").ExitCode, 0);
        fs::path paintMap;
        for (const auto& entry : fs::directory_iterator(run.DataFolder()))
            if (entry.path().filename().string().starts_with("paintMap_"))
                paintMap = entry.path();
        ASSERT_FALSE(paintMap.empty()) << run.LogText();
        fs::remove(paintMap);
        Plant(paintMap, kind);
        const auto result = run.Play(Size + "wait " + std::to_string(MenuFrames) + "\ntap " + FirstThumbnail
            + "\nwait 30\ntap " + ContinueButton + "\nwait " + std::to_string(LoadFrames)
            + "\nlog Toast Message - Failed\nlog Game Quit - Cleanup and return to menu\nquit\n");
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_NE(run.LogText().find("refused to read \"" + paintMap.string()), std::string::npos);
    }
}

} // namespace
} // namespace Tintara::Testing
