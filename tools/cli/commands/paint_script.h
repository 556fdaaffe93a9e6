#pragma once

#include "platform/core/Expected.h"
#include "platform/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tools::Cli::Paint {

// One line of a paint script. Positions are picture coordinates 0..1 from the bottom-left.
struct ScriptCommand {
    enum class Kind {
        Tool,
        Color,
        Brush,
        Batch,
        IgnoreSegments,
        Tap,
        Down,
        Drag,
        Up,
        Stroke,
        Undo,
        Redo,
        Wait,
        Zoom,
        Pick,
        Save
    };
    Kind What = Kind::Tap;
    int Line = 0;
    std::string Text; // tool name
    Platform::Core::Color Main; // color
    Platform::Core::Color Secondary;
    int Number = 0; // brush id, stroke steps
    bool On = false; // batch, ignore-segments
    Platform::Core::Vector2 From; // tap, down, drag, up, pick; stroke start
    Platform::Core::Vector2 To; // stroke end
    double Value = 0; // wait seconds, zoom ratio
};

// Parses a whole script; the error names the first bad line ("LINE: message").
Platform::Core::Expected<std::vector<ScriptCommand>> ParseScript(std::string_view text);
// "#RRGGBB" or "#RRGGBBAA".
Platform::Core::Expected<Platform::Core::Color> ParseHexColor(std::string_view text);
std::string FormatHexColor(Platform::Core::Color color);

} // namespace Tools::Cli::Paint
