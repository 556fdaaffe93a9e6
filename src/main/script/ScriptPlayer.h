#pragma once

#include "main/script/IScriptHost.h"
#include "main/script/LogRecorder.h"
#include "main/script/Script.h"

namespace Tintara::App::Script {

// Plays a parsed script through the host, frame by frame. A tap is a press, one frame, a release
// and one frame; a drag spreads its moves over its frames; a wait in seconds runs as many frames
// as the host's frame rate gives. The end of the script quits the app as `quit` does.
class ScriptPlayer {
public:
    static constexpr int ExitSuccess = 0;
    static constexpr int ExitScriptFailed = 2;
    // The finger of one-finger commands; a pinch adds the next one.
    static constexpr int Finger = 0;
    // Half the distance between the two fingers of a pinch when it starts.
    static constexpr float PinchRadius = 100;

    ScriptPlayer(IScriptHost& host, LogRecorder& log)
        : _host(host)
        , _log(log)
    {
    }

    // The process exit code: 0 when the script ran out or quit, 2 when a step failed.
    int Run(const Script& script);

private:
    enum class Step { Next, Quit, Failed };

    Step Execute(const Command& command);
    Step Check(const Command& command);
    void Frames(int count);
    int FramesFor(double seconds) const;
    void Pointer(Platform::Input::PointerEvent::Phase phase, int id, Platform::Core::Vector2 position);
    void Drag(const Command& command);
    void Pinch(const Command& command);

    IScriptHost& _host;
    LogRecorder& _log;
};

} // namespace Tintara::App::Script
