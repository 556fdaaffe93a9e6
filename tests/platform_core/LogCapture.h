/*
 * Registers a log sink and stores the lines that reach the wanted level, so that a test can search
 * them afterwards. The sink and the readers share one mutex.
 */
#pragma once

#include "platform/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace Platform::Core::Testing {

// Collects log lines of at least `minimum` level while it lives; safe from any thread.
class LogCapture {
public:
    explicit LogCapture(LogLevel minimum = LogLevel::Warning)
        : _sink(Log::AddSink([this, minimum](LogLevel level, std::string_view line) {
            if (level < minimum)
                return;
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        }))
    {
    }
    std::vector<std::string> Lines()
    {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    bool Contains(const std::string& part)
    {
        // Lines() returns a copy, so the search runs without holding the lock.
        for (const auto& line : Lines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
    // Last member, so it is built after and destroyed before the mutex and vector its lambda uses.
    Rx::Subscription _sink;
};

} // namespace Platform::Core::Testing
