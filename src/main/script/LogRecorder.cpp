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
    std::vector<std::string> lines;
    {
        std::lock_guard lock(_mutex);
        lines.swap(_lines);
    }
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return std::regex_search(line, pattern); });
}

} // namespace Tintara::App::Script
