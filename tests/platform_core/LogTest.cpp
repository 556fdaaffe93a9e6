/*
 * Drives the process-wide log against real files in a temporary folder, then closes the log and
 * reads the files back. The file cases cover rotation, reopening, level filtering and a folder
 * that does not exist. A separate table checks how colour markup in a line turns into terminal
 * escape codes.
 */
#include "platform/core/Log.h"

#include "TempFolder.h"
#include "platform/core/LogMarkup.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace Platform::Core {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they were written. A file that cannot be opened gives an empty
// string.
std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Log state is process-wide: each case restores what it changed.
struct LogSettings {
    LogSettings() { Log::SetStderrEnabled(false); }
    // Closing here as well covers a test that returns early at an ASSERT with the file still open.
    ~LogSettings()
    {
        Log::CloseFile();
        Log::SetMinimumLevel(LogLevel::Debug);
        Log::SetStderrEnabled(true);
    }
};

TEST(LogFile, RotatesPastTheLimitKeepingTwoOlderFiles)
{
    LogSettings settings;
    Testing::TempFolder folder;
    ASSERT_TRUE(Log::OpenFile(folder.Path().string()));
    // 3500 lines of 1000 characters make at least 3.5 million bytes.
    const std::string filler(1000, 'x');
    // Enough for more than three full files: the oldest must be dropped.
    for (int i = 0; i < 3500; ++i)
        Log::Info(filler);
    Log::Info("last line");
    // Closed before measuring, so that text still buffered counts towards the file sizes.
    Log::CloseFile();

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { "tintara.log", "tintara.log.1", "tintara.log.2" }));
    for (const auto& name : names)
        EXPECT_LE(fs::file_size(folder / name), Log::FileRotationBytes) << name;
    // More than half full: a rotation that came far too early would fail here.
    EXPECT_GT(fs::file_size(folder / "tintara.log.2"), Log::FileRotationBytes / 2);
    EXPECT_NE(Contents(folder / "tintara.log").find("[I] last line\n"), std::string::npos);
}

TEST(LogFile, ReopeningAppendsAndRotatesAnOversizedFile)
{
    LogSettings settings;
    Testing::TempFolder folder;
    // The temporary stream closes at the end of this statement, so the file has its full size
    // before the log opens it. It is exactly at the limit, so the next line must go to a new file.
    std::ofstream(folder / "tintara.log") << std::string(Log::FileRotationBytes, 'o');
    ASSERT_TRUE(Log::OpenFile(folder.Path().string()));
    Log::Warning("after reopen");
    Log::CloseFile();
    EXPECT_EQ(fs::file_size(folder / "tintara.log.1"), Log::FileRotationBytes);
    EXPECT_NE(Contents(folder / "tintara.log").find("[W] after reopen"), std::string::npos);
}

TEST(Log, MinimumLevelFiltersFileAndSinks)
{
    LogSettings settings;
    Testing::TempFolder folder;
    ASSERT_TRUE(Log::OpenFile(folder.Path().string()));
    std::vector<std::string> sunk;
    auto sink = Log::AddSink([&](LogLevel, std::string_view line) { sunk.emplace_back(line); });
    Log::SetMinimumLevel(LogLevel::Warning);
    Log::Debug("hidden debug");
    Log::Info("hidden info");
    Log::Warning("<color=#4169E1>Persistor</color> - Save was unsuccesfull!");
    Log::Error("shown error");
    // Disposing ends the sink but not the file: the next error must reach the file and not `sunk`.
    sink.Dispose();
    Log::Error("after the sink ended");
    Log::CloseFile();
    // Sinks get the bare line with its markup, without the level prefix that the file has.
    EXPECT_EQ(sunk,
        (std::vector<std::string> { "<color=#4169E1>Persistor</color> - Save was unsuccesfull!", "shown error" }));
    const auto text = Contents(folder / "tintara.log");
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    EXPECT_NE(text.find("[E] after the sink ended"), std::string::npos);
}

TEST(LogFile, OpeningInAMissingFolderFails)
{
    LogSettings settings;
    Testing::TempFolder folder;
    EXPECT_FALSE(Log::OpenFile((folder / "absent").string()));
    EXPECT_NO_THROW(Log::Info("still fine"));
}

} // namespace
} // namespace Platform::Core

TEST(LogMarkup, TerminalColoursReplaceWellFormedTagsOnly)
{
    using Platform::Core::Log::MarkupToAnsi;
    struct Case {
        std::string_view Line;
        std::string_view Shown;
    };
    // #4169E1 splits into 0x41 = 65, 0x69 = 105 and 0xE1 = 225; the eight-digit form drops its
    // last pair. A closing tag becomes the reset code even when its opening tag was malformed and
    // stayed as text, as in the #12 row.
    const Case cases[] = {
        { "<color=#4169E1>Persistor</color> - saved", "\x1b[38;2;65;105;225mPersistor\x1b[39m - saved" },
        { "<color=#ffa500ff>Remote</color>", "\x1b[38;2;255;165;0mRemote\x1b[39m" },
        { "plain line", "plain line" },
        { "<color=#12>short</color>", "<color=#12>short\x1b[39m" },
        { "<color=#zzzzzz>bad hex", "<color=#zzzzzz>bad hex" },
        { "<color=#4169E1 unclosed", "<color=#4169E1 unclosed" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkupToAnsi(c.Line), c.Shown) << c.Line;
}
