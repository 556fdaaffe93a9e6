#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>
#include <unordered_set>

namespace Game::Src::Common::Helpers {

// Whole seconds from 1970-01-01 00:00 UTC to `date`, the fraction dropped: the app's one time
// stamp format. Dates outside the 32-bit range are clamped to it instead of wrapping around.
std::int32_t TimestampInSeconds(std::chrono::system_clock::time_point date);

// Clears `target`, then adds every "."-separated piece of `variable` that reads as a 32-bit
// integer (surrounding blanks and a sign allowed); every other piece is logged as an error.
void ParseValues(std::unordered_set<int>& target, std::string_view variable);

} // namespace Game::Src::Common::Helpers
