#pragma once

#include "services/analytics/AnalyticsTracker.h"
#include "variables/ISerializable.h"

#include <string>
#include <vector>

namespace Game::Src::Analytics {

struct StackedAnalyticsEventData {
    int CurrentEventsCount = 0;
    int LastSendEventsCount = 0;
};

// A counter of a repeated action that sends one-off milestone events "{name}_{threshold}" as the
// count passes its thresholds, and "{name}_0" on every change. Persisted as
// {"CurrentEventsCount":n,"LastSendEventsCount":m} under its key.
class StackedAnalyticsEvent final : public Brelk::Variables::PersistableAsset {
public:
    // eventsFireInterval: ascending thresholds separated by "." (for example "1.5.10").
    StackedAnalyticsEvent(
        std::string persistenceKey, std::string eventName, std::string eventsFireInterval, AnalyticsTracker& tracker);

    void MarkEvent();
    void SetEventsCount(int eventsCount);

    const StackedAnalyticsEventData& Data() const { return _data; }
    const std::vector<int>& FireCounts() const { return _fireCounts; }

    std::string GetKey() const override { return _persistenceKey; }
    Platform::Core::Expected<std::string> GetStringValue() const override;
    Platform::Core::Expected<void> SetStringValue(const std::string& text) override;

private:
    void ParseFireCounts();
    void CheckEvents();

    std::string _persistenceKey;
    std::string _eventName;
    std::string _eventsFireInterval;
    AnalyticsTracker& _tracker;
    StackedAnalyticsEventData _data;
    std::vector<int> _fireCounts;
};

} // namespace Game::Src::Analytics
