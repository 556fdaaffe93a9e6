/*
 * Drives a coloured picture through the filter and share screens and checks what reaches the
 * pictures folder, the saved work and the gallery preview. The fixture points the pictures folder
 * of the environment at a temporary one before the app starts, so shared files can be counted.
 * Results are compared with those of the command line renderer, run on the same saved work. A
 * parameterised variant blocks one of the two writes of a share and expects the work to stay as it
 * was.
 */
#include "AppRun.h"
#include "Screens.h"
#include "Screenshots.h"
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"
#include "platform/storage/Files.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace Tintara::Testing {
namespace {

using namespace Screens;

// The finishing screens on the 360 x 640 screen.
const std::string FinishButton = "226 28"; // coloring screen's top bar
const std::string PencilCell = "160 460"; // second filter of the list
const std::string FilterContinue = "180 552";
const std::string ShareButton = "180 437";
const std::string DoneButton = "180 537";

// Leaves the app on the filter screen with two regions coloured, and without a quit line, so each
// test appends its own steps and ends the script. The button strings it uses must stay above it,
// since constants of one file are initialised from top to bottom.
const std::string ColourAndFinish = Size + Wait(MenuFrames) + Tap(FirstThumbnail) + Wait(LoadFrames) + Tap(RegionA)
    + Wait(20) + Tap(RegionB) + Wait(20) + Tap(FinishButton) + Wait(60);

// The error code overload turns a folder that is missing, or is really a file, into an empty list
// instead of an exception. The blocked share test relies on this for both of its cases.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        found.push_back(entry.path());
    return found;
}

// Gives the saved work when the list holds exactly one, and a null value when the file cannot be
// read or the list has none or several. Callers therefore check is_object() before they read
// fields.
nlohmann::json OnlyWork(const AppRun& run)
{
    auto text = Platform::Storage::ReadTextFile(run.DataFolder() / "user_images");
    if (!text)
        return {};
    auto items = nlohmann::json::parse(*text, nullptr, false)["Items"];
    return items.is_array() && items.size() == 1 ? items[0] : nlohmann::json {};
}

// Runs the command line tool through the shell and returns its exit code. Single quotes keep
// spaces in an argument together, so an argument must not contain a single quote itself.
int RunCli(const std::vector<std::string>& args)
{
    std::string command = TINTARA_CLI_BINARY;
    for (const auto& arg : args)
        command += " '" + arg + "'";
    const int status = std::system((command + " 2>/dev/null").c_str());
    // std::system returns a wait status, not an exit code. An exit code is 0 to 255, so -1 for a
    // process that did not exit normally cannot be mistaken for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FinishFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("TINTARA_PICTURES_DIR");
        setenv("XDG_PICTURES_DIR", _pictures.Path().c_str(), 1);
    }
    std::filesystem::path SharedFolder() const { return _pictures.Path() / "Tintara"; }
    // GoogleTest builds a new fixture for each test, so each one counts shared files in a folder
    // of its own.
    TempFolder _pictures;
};

TEST_F(FinishFlow, FilterShareDoneRecordsTheFilterAndSharesWhatTheRendererMakes)
{
    AppRun run;
    const auto result = run.Play(ColourAndFinish + "screenshot filters.png\n" + Tap(PencilCell) + Wait(30)
        + Tap(FilterContinue) + Wait(60) + "screenshot share.png\n" + Tap(ShareButton) + Wait(30) + Tap(DoneButton)
        + Wait(90) + "screenshot menu.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;

    const auto shared = FilesIn(SharedFolder());
    ASSERT_EQ(shared.size(), 1u) << "one share, one file in the pictures folder";
    const auto image = ReadPngIfAny(shared.front());
    ASSERT_EQ(image.Width, 2048);
    ASSERT_EQ(image.Height, 2048);
    // The share writes two files, this one in the data folder and one in the pictures folder, and
    // both must hold the same pixels.
    EXPECT_EQ(ReadPngIfAny(run.DataFolder() / "image_to_share.png").Pixels, image.Pixels);

    const auto work = OnlyWork(run);
    ASSERT_TRUE(work.is_object()) << "one work in the list";
    EXPECT_EQ(work.value("filterId", ""), "pencil_sketch");
    EXPECT_TRUE(work.value("isFinished", false));

    // The renderer of the content tools makes the same picture from the saved work.
    const std::string name = work.value("colorsFileName", "").substr(0, work.value("colorsFileName", "").size() - 11);
    const auto assets = std::filesystem::path(TINTARA_TEST_ASSETS);
    const auto rendered = run.WorkFolder() / "rendered.png";
    // The name given to the tool is the colours file name without its last 11 characters, the
    // length of "_colors.png": "image_1_5_colors.png" becomes "image_1_5". No size is passed, and
    // the result must be as wide as the shared picture, 2048.
    ASSERT_EQ(RunCli({ "render", "--segments", (assets / "PictureImages/Segments/image_1.png").string(), "--outlines",
                  (assets / "PictureImages/Outlines/image_1_outlines.png").string(), "--work",
                  run.DataFolder().string(), "--name", name, "--filter", "pencil_sketch", "--out", rendered.string() }),
        0);
    const auto expected = ReadPngIfAny(rendered);
    ASSERT_EQ(expected.Width, image.Width);
    EXPECT_TRUE(expected.Pixels == image.Pixels) << "the shared picture differs from tintara-cli render";

    // The gallery preview is the filtered one now: it differs from the plain rendering.
    const auto plain = run.WorkFolder() / "plain.png";
    ASSERT_EQ(
        RunCli({ "render", "--segments", (assets / "PictureImages/Segments/image_1.png").string(), "--outlines",
            (assets / "PictureImages/Outlines/image_1_outlines.png").string(), "--work", run.DataFolder().string(),
            "--name", name, "--filter", "pencil_sketch", "--size", "512", "--out", plain.string() }),
        0);
    EXPECT_EQ(ReadPngIfAny(run.DataFolder() / ("preview_" + work.value("colorsFileName", ""))).Pixels,
        ReadPngIfAny(plain).Pixels);
}

// The gallery's share goes through the same filters and share screen, for a work opened from the list.
TEST_F(FinishFlow, ShareFromTheGalleryCopiesTheWorkIntoThePicturesFolder)
{
    AppRun run;
    const auto result = run.Play(Size + Wait(MenuFrames) + Tap(FirstThumbnail) + Wait(LoadFrames) + Tap(RegionA)
        + Wait(20) + "back\n" + Wait(MenuFrames) + Tap(MyWorkTab) + Wait(30) + Tap(FirstWork) + Wait(30)
        + Tap(ChoiceShare) + Wait(60) + "screenshot gallery-filters.png\n" + Tap(FilterContinue) + Wait(60)
        + Tap(ShareButton) + Wait(30) + Tap(DoneButton) + Wait(60) + "screenshot gallery-after.png\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const auto shared = FilesIn(SharedFolder());
    ASSERT_EQ(shared.size(), 1u) << run.LogText();
    EXPECT_EQ(ReadPngIfAny(shared.front()).Width, 2048);
    const auto work = OnlyWork(run);
    ASSERT_TRUE(work.is_object());
    // One coloured region was enough here: sharing from the gallery marks the work finished
    // without a tap on the finish button.
    EXPECT_TRUE(work.value("isFinished", false));
}

// One way to make a share fail. Name becomes the end of the test's name, so it must be unique and
// made of letters, digits or underscores. Block is a plain function pointer, so the lambdas given
// for it cannot capture anything.
struct BlockedShare {
    const char* Name;
    // Blocks one of the two writes of a share.
    void (*Block)(const std::filesystem::path& data, const std::filesystem::path& pictures);
};

class FinishFlowBlocked : public FinishFlow, public ::testing::WithParamInterface<BlockedShare> { };

TEST_P(FinishFlowBlocked, AFailedShareSaysSoAndLeavesTheWorkAlone)
{
    AppRun run;
    // Comes after the AppRun, whose data folder it needs, and before Play, so the obstacle is in
    // place when the share begins.
    GetParam().Block(run.DataFolder(), _pictures.Path());
    const auto result = run.Play(ColourAndFinish + Tap(FilterContinue) + Wait(60) + Tap(ShareButton) + Wait(30)
        + "log not shared|cannot write\nquit\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(FilesIn(SharedFolder()).empty()) << "nothing may reach the pictures folder";
    EXPECT_EQ(run.CountLogLines(std::regex("shared as")), 0);
    const auto work = OnlyWork(run);
    ASSERT_TRUE(work.is_object());
    // The fallbacks "x" and true are the opposite of what is expected, so a field missing from the
    // saved work fails the check instead of passing unnoticed.
    EXPECT_EQ(work.value("filterId", "x"), "");
    EXPECT_FALSE(work.value("isFinished", true));
    const std::string colors = work.value("colorsFileName", "");
    EXPECT_FALSE(ReadPngIfAny(run.DataFolder() / colors).IsEmpty()) << "the work's colours must stay readable";
}

INSTANTIATE_TEST_SUITE_P(Writes, FinishFlowBlocked,
    ::testing::Values(BlockedShare { "PicturesFolderIsAFile",
                          [](const std::filesystem::path&, const std::filesystem::path& pictures) {
                              std::ofstream(pictures / "Tintara") << "not a folder";
                          } },
        BlockedShare { "ShareFileCannotBeWritten",
            [](const std::filesystem::path& data, const std::filesystem::path&) {
                // A folder in the place of the file can neither be opened for writing nor be
                // replaced by renaming a file onto it. The inner folder keeps it from being empty,
                // so a plain remove does not clear the way either.
                std::filesystem::create_directories(data / "image_to_share.png" / "blocked");
            } }),
    [](const ::testing::TestParamInfo<BlockedShare>& info) { return info.param.Name; });

} // namespace
} // namespace Tintara::Testing
