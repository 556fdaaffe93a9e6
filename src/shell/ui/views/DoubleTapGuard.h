#pragma once

#include "platform/core/Log.h"

#include <limits>

namespace Game::Src::UI::Common {

// Refuses a button action within a short time of the last one it let through, so a double tap does not
// open two screens or act twice. Times come from the window's own clock.
class DoubleTapGuard {
public:
    static constexpr double Seconds = 0.3;

    bool Pass(double now)
    {
        if (now - _lastPassed < Seconds) {
            Platform::Core::Log::Warning("Trying to open multiple categories at the same time");
            return false;
        }
        _lastPassed = now;
        return true;
    }

private:
    double _lastPassed = std::numeric_limits<double>::lowest();
};

} // namespace Game::Src::UI::Common
