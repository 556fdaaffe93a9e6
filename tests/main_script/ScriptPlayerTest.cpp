/*
 * Plays parsed scripts against a fake host and checks the frames run, the input sent and the exit
 * code. Play parses the text and passes it to a ScriptPlayer, which drives the host. The host
 * counts frames, stamps each pointer event with the frame that will deliver it and records other
 * requests as strings in call order. Log steps read from the fixture's recorder, which also hears
 * lines that a test or a frame callback writes to the global log.
 */
#include "main/script/ScriptPlayer.h"

#include "main/script/ScriptParser.h"
#include "platform/core/Log.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace Tintara::App::Script {
namespace {

using Phase = Platform::Input::PointerEvent::Phase;
using Platform::Core::Vector2;

// Records what the script asked for, stamped with the frame that delivers it.
class FakeHost : public IScriptHost {
public:
    struct Pointer {
        int Frame;
        Phase Kind;
        int Id;
        Vector2 Position;
    };

    // The counter goes up first, so callbacks see frame numbers from 1. The callback for the
    // quitting frame still runs before the host stops.
    void RunFrame() override
    {
        ++FramesRun;
        if (OnFrame)
            OnFrame(FramesRun);
        if (QuitAtFrame && FramesRun == *QuitAtFrame)
            _running = false;
    }
    void InjectPointer(const Platform::Input::PointerEvent& e) override
    {
        // Input is injected between frames and belongs to the next one: with no frame run yet, a
        // press is stamped 1.
        Pointers.push_back({ FramesRun + 1, e.Kind, e.PointerId, e.Position });
    }
    void InjectWheel(const Platform::Input::WheelEvent& e) override
    {
        // std::to_string writes a floating-point value with six decimals, so a delta of -3 is
        // recorded as "wheel -3.000000".
        Calls.push_back("wheel " + std::to_string(e.Delta));
    }
    void InjectKey(Platform::Input::KeyCommand command) override
    {
        Calls.push_back("key " + std::to_string(static_cast<int>(command)));
    }
    void PressBack() override { Calls.push_back("back"); }
    void SendToBackground() override { Calls.push_back("background"); }
    void BringToForeground() override { Calls.push_back("foreground"); }
    Platform::Core::Expected<void> Screenshot(const std::filesystem::path& path) override
    {
        // Recorded before the failure is returned, so a failed attempt is still visible in Calls.
        Calls.push_back("screenshot " + path.string());
        if (FailScreenshots)
            return Platform::Core::Fail(Platform::Core::Error::Kind::Io, "disk full");
        return {};
    }
    void Quit() override
    {
        // Counted apart from the running flag, so a test can tell a quit by the player from the
        // app stopping on its own.
        ++QuitCalls;
        _running = false;
    }
    bool IsRunning() const override { return _running; }
    double FrameRate() const override { return Rate; }

    int FramesRun = 0;
    int QuitCalls = 0;
    double Rate = 60;
    bool FailScreenshots = false;
    // When empty, the host runs until Quit is called.
    std::optional<int> QuitAtFrame;
    std::function<void(int)> OnFrame;
    std::vector<Pointer> Pointers;
    std::vector<std::string> Calls;

private:
    bool _running = true;
};

class ScriptPlayerTest : public ::testing::Test {
protected:
    // Returns the player's exit code, or -1 if the text does not parse.
    int Play(const std::string& text)
    {
        auto script = ParseScript(text);
        // The message after the check is evaluated only when the check fails, so GetError is not
        // called on a good script.
        EXPECT_TRUE(script) << script.GetError().Message;
        return script ? ScriptPlayer(Host, Recorder).Run(*script) : -1;
    }

    FakeHost Host;
    // Exists before the test body starts, so it also hears lines logged ahead of Play, and it
    // keeps its state between runs.
    LogRecorder Recorder;
};

TEST_F(ScriptPlayerTest, TapIsPressOneFrameRelease)
{
    EXPECT_EQ(Play("tap 10 20\n"), ScriptPlayer::ExitSuccess);
    ASSERT_EQ(Host.Pointers.size(), 2u);
    EXPECT_EQ(Host.Pointers[0].Kind, Phase::Down);
    EXPECT_EQ(Host.Pointers[0].Frame, 1);
    EXPECT_EQ(Host.Pointers[0].Position, (Vector2 { 10, 20 }));
    EXPECT_EQ(Host.Pointers[1].Kind, Phase::Up);
    EXPECT_EQ(Host.Pointers[1].Frame, 2);
    EXPECT_EQ(Host.Pointers[1].Id, Host.Pointers[0].Id);
    EXPECT_EQ(Host.FramesRun, 2);
    EXPECT_EQ(Host.QuitCalls, 1); // the end of the script quits
}

TEST_F(ScriptPlayerTest, DragSpreadsMovesOverItsFrames)
{
    Play("drag 0 0 100 50 4\n");
    ASSERT_EQ(Host.Pointers.size(), 6u);
    EXPECT_EQ(Host.Pointers.front().Kind, Phase::Down);
    EXPECT_EQ(Host.Pointers.front().Position, (Vector2 { 0, 0 }));
    // Move i of 4 lands at i/4 of the way: the first at (25, 12.5), the last exactly on the end
    // point. With one frame each for press and release, the drag takes 6 frames.
    const Vector2 expected[] = { { 25, 12.5f }, { 50, 25 }, { 75, 37.5f }, { 100, 50 } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Host.Pointers[i + 1].Kind, Phase::Move);
        EXPECT_EQ(Host.Pointers[i + 1].Position, expected[i]);
        EXPECT_EQ(Host.Pointers[i + 1].Frame, i + 2); // one move per frame
    }
    EXPECT_EQ(Host.Pointers.back().Kind, Phase::Up);
    EXPECT_EQ(Host.Pointers.back().Position, (Vector2 { 100, 50 }));
    EXPECT_EQ(Host.FramesRun, 6);
}

TEST_F(ScriptPlayerTest, WaitsInSecondsRunAtTheFrameRate)
{
    Host.Rate = 30;
    Play("wait 0.5s\nwait 3\n");
    // Half a second at 30 frames per second is 15 frames; the plain count of 3 does not depend on
    // the rate.
    EXPECT_EQ(Host.FramesRun, 15 + 3);
}

TEST_F(ScriptPlayerTest, LongPressHoldsForItsSeconds)
{
    Play("longpress 5 5 0.5\n");
    ASSERT_EQ(Host.Pointers.size(), 2u);
    // At the default rate of 60, half a second is 30 frames between press and release.
    EXPECT_EQ(Host.Pointers[1].Frame - Host.Pointers[0].Frame, 30);
}

TEST_F(ScriptPlayerTest, PinchMovesTwoFingersApartByTheScale)
{
    Play("pinch 200 300 2 2\n");
    std::map<int, std::vector<FakeHost::Pointer>> byFinger;
    for (const auto& p : Host.Pointers)
        byFinger[p.Id].push_back(p);
    ASSERT_EQ(byFinger.size(), 2u);
    for (auto& [id, events] : byFinger) {
        // A press, one move for each of the two frames, and a release.
        ASSERT_EQ(events.size(), 4u);
        EXPECT_EQ(events.front().Kind, Phase::Down);
        EXPECT_EQ(events.back().Kind, Phase::Up);
    }
    // Horizontal gap between the two fingers at their i-th event. The map is ordered by id, so its
    // first and last entries are the two fingers.
    auto spread = [&](std::size_t i) {
        return byFinger.rbegin()->second[i].Position.x - byFinger.begin()->second[i].Position.x;
    };
    EXPECT_FLOAT_EQ(spread(3) / spread(0), 2.0f);
    EXPECT_FLOAT_EQ(byFinger.begin()->second[3].Position.y, 300);
}

TEST_F(ScriptPlayerTest, LogMatchesOnlyLinesSinceThePreviousLog)
{
    Platform::Core::Log::Info("Menu - opened");
    // The first step uses up the only matching line, so the second finds nothing and fails. A
    // failed script returns without quitting the host.
    EXPECT_EQ(Play("log ^Menu - opened$\nlog Menu - opened\n"), ScriptPlayer::ExitScriptFailed);
    EXPECT_EQ(Host.QuitCalls, 0);
}

TEST_F(ScriptPlayerTest, LogsInARowCheckTheOrderOfLines)
{
    Platform::Core::Log::Info("Download failed");
    Platform::Core::Log::Info("Toast shown");
    EXPECT_EQ(Play("log Download failed\nlog Toast shown\n"), ScriptPlayer::ExitSuccess);

    // The same lines again, since the first run consumed its own. Matching the toast first moves
    // past the earlier download line, so the reversed script fails.
    Platform::Core::Log::Info("Download failed");
    Platform::Core::Log::Info("Toast shown");
    // The first run has already stopped Host, so the second needs one that is still running.
    FakeHost other;
    auto script = ParseScript("log Toast shown\nlog Download failed\n");
    ASSERT_TRUE(script);
    EXPECT_EQ(ScriptPlayer(other, Recorder).Run(*script), ScriptPlayer::ExitScriptFailed);
}

TEST_F(ScriptPlayerTest, LogSeesLinesWrittenWhileTheScriptRuns)
{
    Host.OnFrame = [](int frame) { Platform::Core::Log::Info("frame " + std::to_string(frame)); };
    // Frames 1 to 3 are logged before the first step, which takes "frame 2". One more frame then
    // supplies "frame 4" for the second step.
    EXPECT_EQ(Play("wait 3\nlog ^frame 2$\nwait 1\nlog ^frame 4$\n"), ScriptPlayer::ExitSuccess);
    EXPECT_EQ(Host.QuitCalls, 1);
}

TEST_F(ScriptPlayerTest, PatternsNeverMatchTheScriptsOwnLines)
{
    // The player writes each step to the log; "tap 1 1" is in that line, not in the app's.
    EXPECT_EQ(Play("tap 1 1\nlog tap 1 1\n"), ScriptPlayer::ExitScriptFailed);
}

TEST_F(ScriptPlayerTest, FailedStepsStopTheScriptWithExitTwo)
{
    Host.FailScreenshots = true;
    EXPECT_EQ(Play("screenshot a.png\nback\n"), ScriptPlayer::ExitScriptFailed);
    // The back step is missing, because nothing runs after the failure.
    EXPECT_EQ(Host.Calls, (std::vector<std::string> { "screenshot a.png" }));
}

TEST_F(ScriptPlayerTest, QuitStopsAndQuitsOnce)
{
    // The explicit quit skips the last back step and also replaces the quit at the end of a
    // script, so the host hears it once.
    EXPECT_EQ(Play("back\nquit\nback\n"), ScriptPlayer::ExitSuccess);
    EXPECT_EQ(Host.Calls, (std::vector<std::string> { "back" }));
    EXPECT_EQ(Host.QuitCalls, 1);
}

TEST_F(ScriptPlayerTest, AppQuittingOnItsOwnEndsTheScriptWithoutASecondQuit)
{
    // A tap takes two frames, so frame 3 falls inside the second tap. The rest is skipped, and
    // this still counts as success.
    Host.QuitAtFrame = 3;
    EXPECT_EQ(Play("tap 1 1\ntap 1 1\ntap 1 1\nback\n"), ScriptPlayer::ExitSuccess);
    EXPECT_EQ(Host.FramesRun, 3);
    EXPECT_EQ(Host.QuitCalls, 0);
    EXPECT_TRUE(Host.Calls.empty());
}

TEST_F(ScriptPlayerTest, LifecycleAndWheelCommandsEachRunAFrame)
{
    Play("background\nforeground\nscroll 1 2 -3\nkey redo\nback\n");
    EXPECT_EQ(Host.Calls,
        (std::vector<std::string> { "background", "foreground", "wheel -3.000000",
            "key " + std::to_string(static_cast<int>(Platform::Input::KeyCommand::Redo)), "back" }));
    // Five commands at one frame each.
    EXPECT_EQ(Host.FramesRun, 5);
}

} // namespace
} // namespace Tintara::App::Script
