/*
 * Converts clock times to 32-bit second stamps and dot-separated text to a set of integers.
 * Out-of-range values do not wrap: times are clamped, while numbers that do not fit are logged and
 * skipped.
 */
#include "shell/common/Helpers.h"

#include "platform/core/Log.h"

#include <charconv>
#include <limits>
#include <string>

namespace Game::Src::Common::Helpers {
namespace {

std::string_view Trim(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool ParseInt32(std::string_view piece, int& value)
{
    auto text = Trim(piece);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Requiring the parse to stop at the end rejects pieces such as "12a", where from_chars
    // succeeds after reading 12.
    return !text.empty() && ec == std::errc() && ptr == end;
}

} // namespace

std::int32_t TimestampInSeconds(std::chrono::system_clock::time_point date)
{
    using Limits = std::numeric_limits<std::int32_t>;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    // Compared at the wider width, before the cast that would otherwise wrap.
    if (seconds > Limits::max())
        return Limits::max();
    if (seconds < Limits::min())
        return Limits::min();
    return static_cast<std::int32_t>(seconds);
}

void ParseValues(std::unordered_set<int>& target, std::string_view variable)
{
    target.clear();
    std::size_t start = 0;
    // "3. 7.x" inserts 3 and 7 and logs "x"; an empty text still yields one empty piece, so it
    // logs one error and leaves the set empty.
    for (;;) {
        const auto dot = variable.find('.', start);
        const auto piece = variable.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        int value = 0;
        if (ParseInt32(piece, value))
            target.insert(value);
        else
            Platform::Core::Log::Error("Unable to parse \"" + std::string(piece) + "\" as integer");
        if (dot == std::string_view::npos)
            return;
        start = dot + 1;
    }
}

} // namespace Game::Src::Common::Helpers
