/*
 * Plays short scripts through the app and checks the exit code, the output and the size of a saved
 * screenshot.
 */
#include "AppRun.h"
#include "platform/image/Codec.h"
#include "platform/storage/Files.h"

#include <gtest/gtest.h>

namespace Tintara::Testing {
namespace {

TEST(ScriptRun, BadScriptsExitTwoNamingTheLine)
{
    // In these scripts the third line is the bad one: an unknown command, a log pattern that must
    // find no match, a second screen line. The output must give the line's number, counted from 1,
    // and its text.
    const std::pair<std::string, std::string> cases[] = {
        { "screen 360x640\nwait 2\ntapp 10 10\n", "line 3 \"tapp 10 10\"" },
        { "screen 360x640\nwait 2\nlog ^no such line ever$\n", "line 3 \"log ^no such line ever$\"" },
        { "screen 360x640\nwait 1\nscreen 100x100\n", "line 3 \"screen 100x100\"" },
    };
    for (const auto& [script, named] : cases) {
        SCOPED_TRACE(script);
        AppRun run;
        const auto result = run.Play(script);
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_NE(result.Output.find(named), std::string::npos) << result.Output;
    }
}

TEST(ScriptRun, QuitAndTheEndOfTheScriptExitZero)
{
    // The first script still has a line after quit, which must not spoil the exit code; the second
    // simply runs out of lines.
    for (const std::string script : { "screen 360x640\nwait 3\nquit\nback\n", "screen 360x640\nwait 3\n" }) {
        SCOPED_TRACE(script);
        AppRun run;
        const auto result = run.Play(script);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
    }
}

TEST(ScriptRun, ScreenshotIsThePresentedFrame)
{
    AppRun run;
    const auto result = run.Play("screen 360x640\nwait 30\nscreenshot menu.png\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    // The script names a bare file, which lands in the run's work folder.
    auto bytes = Platform::Storage::ReadFile(run.WorkFolder() / "menu.png");
    ASSERT_TRUE(bytes) << bytes.GetError().Message;
    auto image = Platform::Image::DecodePng(*bytes);
    ASSERT_TRUE(image) << image.GetError().Message;
    EXPECT_EQ(image->Width, 360);
    EXPECT_EQ(image->Height, 640);
}

} // namespace
} // namespace Tintara::Testing
