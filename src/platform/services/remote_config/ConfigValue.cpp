/*
 * Reads configuration text as a boolean or integer on each call, without storing the result, and
 * names the dependency states.
 */
#include "platform/services/remote_config/IRemoteConfigService.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

namespace Platform::Services::RemoteConfig {

bool ConfigValue::BooleanValue() const
{
    std::string lower = Text;
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<std::string_view, 4> truths { "true", "1", "yes", "on" };
    return std::find(truths.begin(), truths.end(), lower) != truths.end();
}

std::int64_t ConfigValue::LongValue() const
{
    // Text that is not a number looks the same as "0" here; TryLongValue tells them apart.
    return TryLongValue().value_or(0);
}

std::optional<std::int64_t> ConfigValue::TryLongValue() const
{
    std::int64_t value = 0;
    const char* begin = Text.data();
    const char* end = begin + Text.size();
    // from_chars does not accept a leading plus, so it is skipped first.
    if (begin != end && *begin == '+')
        ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text must be used: "12abc", " 12", a lone "+" and numbers beyond 64 bits all give
    // nothing.
    if (ec != std::errc {} || ptr != end || begin == end)
        return std::nullopt;
    return value;
}

const char* DependencyStatusName(DependencyStatus status)
{
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "Unknown";
}

} // namespace Platform::Services::RemoteConfig
