/*
 * Plays script commands against a host by injecting input and running frames. Run takes the
 * commands in order and hands each to Execute, which sends input straight to the host or through
 * Pointer, Drag and Pinch, or passes the steps that can fail to Check. App time moves on only
 * through Frames, so input is injected first and the frame that follows lets the app see it. The
 * Step that comes back decides whether Run goes on, ends well or ends with the failure code.
 */
#include "main/script/ScriptPlayer.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <regex>
#include <thread>

namespace Tintara::App::Script {
namespace {

namespace Log = Platform::Core::Log;
using Phase = Platform::Input::PointerEvent::Phase;
using Platform::Core::Vector2;

Vector2 Lerp(Vector2 from, Vector2 to, float t)
{
    return from + (to - from) * t;
}

std::string Where(const Command& command)
{
    return "Script - line " + std::to_string(command.Line) + " \"" + command.Text + "\": ";
}

} // namespace

int ScriptPlayer::Run(const Script& script)
{
    for (const auto& command : script.Commands) {
        if (!_host.IsRunning()) {
            // The app took its own quit path; quitting again would run it twice.
            Log::Info("Script - the app quit before line " + std::to_string(command.Line));
            return ExitSuccess;
        }
        // A time-stamped mark in the log file, so a run can be read step by step.
        Log::Info("Script - line " + std::to_string(command.Line) + ": " + command.Text);
        // A failed step ends the run at once: later commands are skipped, and Quit is not called
        // on the host here.
        switch (Execute(command)) {
        case Step::Next:
            break;
        case Step::Quit:
            return ExitSuccess;
        case Step::Failed:
            return ExitScriptFailed;
        }
    }
    // The last command may itself have ended the app, so the host is asked again before quitting.
    if (_host.IsRunning())
        _host.Quit();
    return ExitSuccess;
}

ScriptPlayer::Step ScriptPlayer::Execute(const Command& command)
{
    using Kind = Command::Kind;
    switch (command.Type) {
    case Kind::WaitFrames:
        Frames(command.Frames);
        break;
    case Kind::WaitSeconds:
        Frames(FramesFor(command.Amount));
        break;
    // Waits by the wall clock instead of counting frames, for work that takes real time whatever
    // the frame rate. Frames keep running meanwhile, with a short sleep between them so the loop
    // does not spin, and the wait ends early if the app stops.
    case Kind::SleepSeconds: {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(command.Amount);
        while (_host.IsRunning() && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        break;
    }
    case Kind::Tap:
        Pointer(Phase::Down, Finger, command.From);
        Pointer(Phase::Up, Finger, command.From);
        break;
    case Kind::Down:
        Pointer(Phase::Down, Finger, command.From);
        break;
    case Kind::Move:
        Pointer(Phase::Move, Finger, command.From);
        break;
    case Kind::Up:
        Pointer(Phase::Up, Finger, command.From);
        break;
    case Kind::Drag:
        Drag(command);
        break;
    // The press goes straight to the host because Pointer would add a frame of its own: at 60
    // frames a second, 1 second holds for 60 frames, not 61. The minimum of one frame keeps press
    // and release from landing in the same frame.
    case Kind::LongPress:
        _host.InjectPointer({ Phase::Down, Finger, command.From });
        Frames(std::max(1, FramesFor(command.Amount)));
        Pointer(Phase::Up, Finger, command.From);
        break;
    case Kind::Pinch:
        Pinch(command);
        break;
    case Kind::Scroll:
        _host.InjectWheel({ command.From, command.Amount });
        Frames(1);
        break;
    case Kind::Key:
        _host.InjectKey(*Platform::Input::KeyCommandNamed(command.Argument));
        Frames(1);
        break;
    case Kind::Back:
        _host.PressBack();
        Frames(1);
        break;
    case Kind::Background:
        _host.SendToBackground();
        Frames(1);
        break;
    case Kind::Foreground:
        _host.BringToForeground();
        Frames(1);
        break;
    case Kind::Screenshot:
    case Kind::Log:
        return Check(command);
    // Step::Quit makes Run return at once, so the quit after its loop is not reached a second
    // time.
    case Kind::Quit:
        _host.Quit();
        return Step::Quit;
    }
    return Step::Next;
}

ScriptPlayer::Step ScriptPlayer::Check(const Command& command)
{
    if (command.Type == Command::Kind::Screenshot) {
        auto written = _host.Screenshot(command.Argument);
        if (written)
            return Step::Next;
        Log::Error(Where(command) + "screenshot not written: " + written.GetError().Message);
        return Step::Failed;
    }
    if (_log.TakeMatch(std::regex(command.Argument, std::regex::ECMAScript)))
        return Step::Next;
    Log::Error(Where(command) + "no log line since the previous log matches");
    return Step::Failed;
}

// The host is asked before each frame, since a frame can end the app in the middle of a long wait.
void ScriptPlayer::Frames(int count)
{
    for (int i = 0; i < count && _host.IsRunning(); ++i)
        _host.RunFrame();
}

// Rounds to the nearest frame, halves away from zero: 0.5 s at 25 frames a second is 12.5 and
// gives 13.
int ScriptPlayer::FramesFor(double seconds) const
{
    return static_cast<int>(std::lround(seconds * _host.FrameRate()));
}

void ScriptPlayer::Pointer(Phase phase, int id, Vector2 position)
{
    _host.InjectPointer({ phase, id, position });
    Frames(1);
}

void ScriptPlayer::Drag(const Command& command)
{
    Pointer(Phase::Down, Finger, command.From);
    // Counting starts at 1 because the press already stands at the start point, and the last step
    // has t = 1, the end point. With 10 frames the whole drag takes 12: press, 10 moves, release.
    for (int i = 1; i <= command.Frames; ++i)
        Pointer(Phase::Move, Finger, Lerp(command.From, command.To, static_cast<float>(i) / command.Frames));
    Pointer(Phase::Up, Finger, command.To);
}

void ScriptPlayer::Pinch(const Command& command)
{
    // Both fingers are injected before the single frame, so the app sees them change together.
    // They lie on a horizontal line, one radius either side of the centre.
    auto fingers = [&](Phase phase, float radius) {
        _host.InjectPointer({ phase, Finger, command.From - Vector2 { radius, 0 } });
        _host.InjectPointer({ phase, Finger + 1, command.From + Vector2 { radius, 0 } });
        Frames(1);
    };
    fingers(Phase::Down, PinchRadius);
    float radius = PinchRadius;
    for (int i = 1; i <= command.Frames; ++i) {
        // The radius grows linearly from PinchRadius to PinchRadius times the scale. For scale 2
        // over 10 frames it is 110 after the first move and 200 after the last, and the release
        // reuses that last radius.
        radius = PinchRadius * (1 + (command.Amount - 1) * static_cast<float>(i) / command.Frames);
        fingers(Phase::Move, radius);
    }
    fingers(Phase::Up, radius);
}

} // namespace Tintara::App::Script
