#pragma once

#include "main/script/Script.h"
#include "platform/core/Expected.h"

#include <filesystem>
#include <string_view>

namespace Tintara::App::Script {

// The script language, one command a line, `#` starts a comment:
//   screen WxH (first command only) · wait N (frames) · wait Ns (seconds) · tap X Y · down X Y ·
//   move X Y · up X Y · drag X1 Y1 X2 Y2 [FRAMES] · longpress X Y [SECONDS] · pinch CX CY SCALE [FRAMES] ·
//   scroll X Y DY · key NAME · back · background · foreground · screenshot PATH.png · log PATTERN · quit
// A bad line fails the whole script with a message naming its line number and text.
Platform::Core::Expected<Script> ParseScript(std::string_view text);
Platform::Core::Expected<Script> ParseScriptFile(const std::filesystem::path& path);

inline constexpr int DefaultDragFrames = 10;
inline constexpr int DefaultPinchFrames = 10;
inline constexpr float DefaultLongPressSeconds = 1.0f;
// Keeps frame counts well inside int, however long a wait is written.
inline constexpr int MaxFrames = 10'000'000;

} // namespace Tintara::App::Script
