#pragma once

#include "shell/common/Helpers.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace Game::Src::Services {

// The wall clock the services read "now" from; tests hand in a fake one.
using UtcClock = std::function<std::chrono::system_clock::time_point()>;

inline UtcClock SystemUtcClock()
{
    return [] { return std::chrono::system_clock::now(); };
}

// Whole seconds since 1970-01-01 UTC, the fraction dropped (the app's time stamp format).
inline std::int64_t SecondsSinceEpoch(std::chrono::system_clock::time_point time)
{
    return Common::Helpers::TimestampInSeconds(time);
}

} // namespace Game::Src::Services
