#pragma once

#include "services/analytics/AnalyticsTracker.h"
#include "variables/ISerializable.h"

#include <string>
#include <vector>

namespace Game::Src::Analytics {

// The two counters of a stacked event, persisted as {"CurrentEventsCount":n,"LastSendEventsCount":m}
// under its key. A persistable of its own, so a persistor can restore it at start-up before the
// analytics tracker that the event sends through is built.
class StackedAnalyticsEventData final : public Brelk::Variables::PersistableAsset {
public:
    explicit StackedAnalyticsEventData(std::string persistenceKey);

    int CurrentEventsCount = 0;
    int LastSendEventsCount = 0;

    std::string GetKey() const override { return _persistenceKey; }
    Platform::Core::Expected<std::string> GetStringValue() const override;
    Platform::Core::Expected<void> SetStringValue(const std::string& text) override;

private:
    std::string _persistenceKey;
};

// A counter of a repeated action that sends one-off milestone events "{name}_{threshold}" as the
// count passes its thresholds, and "{name}_0" on every change.
class StackedAnalyticsEvent final {
public:
    // eventsFireInterval: ascending thresholds separated by "." (for example "1.5.10").
    StackedAnalyticsEvent(StackedAnalyticsEventData& data, std::string eventName, std::string eventsFireInterval,
        AnalyticsTracker& tracker);

    void MarkEvent();
    void SetEventsCount(int eventsCount);

    const StackedAnalyticsEventData& Data() const { return _data; }
    const std::vector<int>& FireCounts() const { return _fireCounts; }

private:
    void ParseFireCounts();
    void CheckEvents();

    StackedAnalyticsEventData& _data;
    std::string _eventName;
    std::string _eventsFireInterval;
    AnalyticsTracker& _tracker;
    std::vector<int> _fireCounts;
};

} // namespace Game::Src::Analytics
