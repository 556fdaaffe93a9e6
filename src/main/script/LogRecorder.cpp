/*
 * Collects log lines through a sink and lets a script consume them from the front, with one mutex
 * guarding the list against threads that log meanwhile.
 */
#include "main/script/LogRecorder.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace Tintara::App::Script {

LogRecorder::LogRecorder()
    : _sink(Platform::Core::Log::AddSink([this](Platform::Core::LogLevel, std::string_view line) {
        if (line.starts_with(OwnPrefix))
            return;
        std::lock_guard lock(_mutex);
        _lines.emplace_back(line);
    }))
{
}

bool LogRecorder::TakeMatch(const std::regex& pattern)
{
    std::lock_guard lock(_mutex);
    const auto match = std::find_if(
        _lines.begin(), _lines.end(), [&](const std::string& line) { return std::regex_search(line, pattern); });
    const bool found = match != _lines.end();
    // With lines A, B and C, a match on B leaves only C, while no match empties the list.
    _lines.erase(_lines.begin(), found ? match + 1 : _lines.end());
    return found;
}

} // namespace Tintara::App::Script
