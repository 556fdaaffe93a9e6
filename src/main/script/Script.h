#pragma once

#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace Tintara::App::Script {

// One line of a script, parsed. Positions are screen pixels, origin top-left.
struct Command {
    enum class Kind {
        WaitFrames,
        WaitSeconds,
        SleepSeconds,
        Tap,
        Down,
        Move,
        Up,
        Drag,
        LongPress,
        Pinch,
        Scroll,
        Key,
        Back,
        Background,
        Foreground,
        Screenshot,
        Log,
        Quit
    };
    Kind Type = Kind::Quit;
    int Line = 0; // 1-based line in the file
    std::string Text; // the line as written, for messages
    Platform::Core::Vector2 From {}; // the position of taps, presses, pinches and scrolls
    Platform::Core::Vector2 To {}; // the end of a drag
    int Frames = 0; // waits, drags and pinches
    float Amount = 0; // seconds (waits, long presses), pinch scale, scroll delta
    std::string Argument; // the screenshot path, the log pattern or the key name
};

struct ScreenSize {
    int Width = 0;
    int Height = 0;
};

struct Script {
    std::optional<ScreenSize> Screen;
    std::vector<Command> Commands;
};

} // namespace Tintara::App::Script
