#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Platform::Services::Analytics {

// One parameter value of an analytics event.
using AnalyticsValue = std::variant<std::int64_t, double, bool, std::string>;
// The parameters of one event, by key.
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

// The text form of a value: decimal numbers, "True"/"False", strings as they are.
std::string ToText(const AnalyticsValue& value);

// A parameter of the remote service: a key and a text value.
struct AnalyticsParameter {
    std::string Key;
    std::string Value;
    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

// The analytics service of the app itself: custom events with their parameters as they are.
class IEngineAnalytics {
public:
    virtual ~IEngineAnalytics() = default;
    virtual void CustomEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

// The remote analytics service: events with text parameters, once it is initialised.
class IRemoteAnalytics {
public:
    virtual ~IRemoteAnalytics() = default;
    virtual bool IsInitialized() const = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    // Forgets events not yet sent (the user withdrew consent).
    virtual void DropPending() = 0;
};

} // namespace Platform::Services::Analytics
