#pragma once

#include "platform/rx/Subscription.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Platform::Core {

enum class LogLevel { Debug, Info, Warning, Error };

// Process-wide log. Lines keep their rich-text prefixes verbatim ("<color=#F0E68C>Textures Model</color> - ...").
// Sinks: stderr by default, the rotating file once the data folder is known, and any test that listens.
namespace Log {

void Write(LogLevel level, std::string_view line);
inline void Debug(std::string_view line)
{
    Write(LogLevel::Debug, line);
}
inline void Info(std::string_view line)
{
    Write(LogLevel::Info, line);
}
inline void Warning(std::string_view line)
{
    Write(LogLevel::Warning, line);
}
inline void Error(std::string_view line)
{
    Write(LogLevel::Error, line);
}

using Sink = std::function<void(LogLevel, std::string_view)>;
// Adds a sink until the subscription ends. Lines logged on other threads reach it on those
// threads, one call at a time; after the subscription ends no call is running or still to come.
Rx::Subscription AddSink(Sink sink);
// Lines below this level are dropped (release builds keep warnings and errors).
void SetMinimumLevel(LogLevel level);
// Starts writing to "tintara.log" in `folder` (closing a file opened before). Past about 1 MB the
// file is renamed to "tintara.log.1" (the older one to "tintara.log.2", the oldest is dropped) and
// a new one begins. False when the file cannot be opened.
bool OpenFile(const std::string& folder);
void CloseFile();
inline constexpr std::size_t FileRotationBytes = 1024 * 1024;
void SetStderrEnabled(bool enabled);

} // namespace Log
} // namespace Platform::Core
