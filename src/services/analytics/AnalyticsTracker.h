#pragma once

#include "platform/services/analytics/AnalyticsValue.h"
#include "variables/Variable.h"

#include <string>

namespace Game::Src::Analytics {

using Platform::Services::Analytics::AnalyticsParameters;
using Platform::Services::Analytics::AnalyticsValue;

// Sends events to both back ends: the app's own service with the parameters as they are, and,
// in release builds once it is initialised, the remote service with spaces removed from the
// name and the text values. Nothing is sent while the user's tracking consent is off.
class AnalyticsTracker {
public:
    enum class Build { Debug, Release };

    AnalyticsTracker(Platform::Services::Analytics::IEngineAnalytics& engine,
        Platform::Services::Analytics::IRemoteAnalytics& remote, Brelk::Variables::Variable<bool>& trackingEnabled,
        Build build);
    AnalyticsTracker(const AnalyticsTracker&) = delete;
    AnalyticsTracker& operator=(const AnalyticsTracker&) = delete;

    // True when the event went out; back-end failures are logged, never passed on.
    bool TrackEvent(const std::string& eventName, const AnalyticsParameters& customData);

    bool TrackingEnabled() const { return _trackingEnabled.CurrentValue(); }
    // The one parameter dictionary that publishers fill and hand to Publish at once.
    AnalyticsParameters& ReusableDictionary() { return _reusableDictionary; }

private:
    Platform::Services::Analytics::IEngineAnalytics& _engine;
    Platform::Services::Analytics::IRemoteAnalytics& _remote;
    Brelk::Variables::Variable<bool>& _trackingEnabled;
    Build _build;
    AnalyticsParameters _reusableDictionary;
    Platform::Rx::Subscription _consent;
};

// Logs the skip of an event for missing consent.
void LogTrackingNotAllowed(const std::string& eventName);

} // namespace Game::Src::Analytics
