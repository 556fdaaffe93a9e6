/*
 * Passes an event to the engine and then, under further conditions, to the remote collector, and
 * turns exceptions into log lines and a false result. Consent is read afresh for each event, while
 * a subscription to the same variable clears what the collector still holds.
 */
#include "services/analytics/AnalyticsTracker.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <exception>

namespace Game::Src::Analytics {
namespace {

namespace Log = Platform::Core::Log;
using Platform::Services::Analytics::AnalyticsParameter;

constexpr const char* Prefix = "<color=#ffa500ff>Analytics</color> - ";

std::string WithoutSpaces(std::string text)
{
    // Tabs and line breaks stay; "big red cat" becomes "bigredcat".
    std::erase(text, ' ');
    return text;
}

} // namespace

void LogTrackingNotAllowed(const std::string& eventName)
{
    Log::Info(std::string(Prefix) + "Tracking not allowed by user, skipping event \"" + eventName + "\"");
}

AnalyticsTracker::AnalyticsTracker(Platform::Services::Analytics::IEngineAnalytics& engine,
    Platform::Services::Analytics::IRemoteAnalytics& remote, Brelk::Variables::Variable<bool>& trackingEnabled,
    Build build)
    : _engine(engine)
    , _remote(remote)
    , _trackingEnabled(trackingEnabled)
    , _build(build)
{
    // Events queued for the collector must not leave after consent is withdrawn.
    _consent = _trackingEnabled.AsObservable().Subscribe([this](const bool& enabled) {
        // Consent given again needs no action here, since TrackEvent reads the current value
        // itself.
        if (!enabled)
            _remote.DropPending();
    });
}

bool AnalyticsTracker::TrackEvent(const std::string& eventName, const AnalyticsParameters& customData)
{
    if (!_trackingEnabled.CurrentValue()) {
        LogTrackingNotAllowed(eventName);
        return false;
    }
    try {
        // The engine goes first: if it throws, the collector is not reached. If the collector
        // throws, the result is false although the engine has already been given the event.
        _engine.CustomEvent(eventName, customData);
        if (_build == Build::Release && _remote.IsInitialized()) {
            std::vector<AnalyticsParameter> parameters;
            parameters.reserve(customData.size());
            for (const auto& [key, value] : customData)
                parameters.push_back({ key, WithoutSpaces(Platform::Services::Analytics::ToText(value)) });
            _remote.LogEvent(WithoutSpaces(eventName), parameters);
        }
        Log::Info(std::string(Prefix) + "Sent " + eventName);
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string(Prefix) + "Exception in analytics:\n" + e.what());
    } catch (...) {
        Log::Error(std::string(Prefix) + "Exception in analytics:\nunknown exception");
    }
    return false;
}

} // namespace Game::Src::Analytics
