/*
 * Compares two dotted version strings as numbers. Both are split at their dots and walked in step
 * from the left, and the first pair of components that differs decides the answer. Input that
 * cannot be compared is logged and gives false, as equal or older versions do, so the result alone
 * does not tell these cases apart.
 */
#include "content/migration/VersionCompare.h"

#include "platform/core/Log.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace Game::Src::Services {
namespace {

std::vector<std::string> SplitAtDots(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t dot; (dot = text.find('.', start)) != std::string::npos; start = dot + 1)
        parts.push_back(text.substr(start, dot - start));
    // The text after the last dot is kept even when empty, so "1." gives "1" and "", and the empty
    // part then fails to parse.
    parts.push_back(text.substr(start));
    return parts;
}

std::optional<std::int32_t> ParseInt32(const std::string& text)
{
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character that does not fit, so the end check is what
    // rejects "2b".
    if (error != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

bool VersionCompare::VersionIsGreaterThan(const std::string& current, const std::string& compareTo)
{
    namespace Log = Platform::Core::Log;
    if (current.empty() || compareTo.empty()) {
        Log::Error("Trying to compare null or empty string");
        return false;
    }
    const auto a = SplitAtDots(current);
    const auto b = SplitAtDots(compareTo);
    if (a.size() != b.size()) {
        Log::Error("Non-matching number of component in version string " + std::to_string(a.size())
            + " != " + std::to_string(b.size()));
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = ParseInt32(a[i]);
        if (!x) {
            Log::Error("Error parsing \"" + a[i] + "\" as int");
            return false;
        }
        const auto y = ParseInt32(b[i]);
        if (!y) {
            Log::Error("Error parsing \"" + b[i] + "\" as int");
            return false;
        }
        // For "1.10" against "1.9" the ones are equal and 10 > 9 gives true, where comparing text
        // would say the opposite.
        if (*x != *y)
            return *x > *y;
    }
    return false;
}

} // namespace Game::Src::Services
