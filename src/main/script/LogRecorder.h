#pragma once

#include "platform/rx/Subscription.h"

#include <mutex>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace Tintara::App::Script {

// Keeps every log line from its creation on, from any thread, so a script can ask whether a line
// matching a pattern was written since the line its previous question matched. Questions in a row
// so check lines in the order they were written.
// The script's own lines (its prefix) are left out, so a pattern never matches the script itself.
class LogRecorder {
public:
    static constexpr std::string_view OwnPrefix = "Script - ";

    LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // True when a line since the previous match matches; the lines up to this match are done with
    // (all of them when none matches).
    bool TakeMatch(const std::regex& pattern);

private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
    Platform::Rx::Subscription _sink; // last: ends before the lines it writes to
};

} // namespace Tintara::App::Script
