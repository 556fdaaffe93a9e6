#pragma once

#include "platform/rx/Subscription.h"

#include <mutex>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace Tintara::App::Script {

// Keeps every log line from its creation on, from any thread, so a script can ask whether a line
// matching a pattern was written since it last asked.
// The script's own lines (its prefix) are left out, so a pattern never matches the script itself.
class LogRecorder {
public:
    static constexpr std::string_view OwnPrefix = "Script - ";

    LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // True when a line since the previous call matches; either way those lines are done with.
    bool TakeMatch(const std::regex& pattern);

private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
    Platform::Rx::Subscription _sink; // last: ends before the lines it writes to
};

} // namespace Tintara::App::Script
