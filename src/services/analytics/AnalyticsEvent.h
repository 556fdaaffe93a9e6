#pragma once

#include "content/analytics/IAnalyticsTrackable.h"
#include "content/services/UserImagesService.h"
#include "services/analytics/AnalyticsTracker.h"

#include <string>

namespace Game::Src::Analytics {

// One named user action. Every event carries "window_id" (the origin's AnalyticsId, "empty"
// without one) and "pictures_in_progress" (the number of user images).
class AnalyticsEvent {
public:
    AnalyticsEvent(
        std::string eventName, AnalyticsTracker& tracker, const Services::UserImagesService& userImagesService);

    const std::string& EventName() const { return _eventName; }

    // Clears the shared dictionary and hands it out for one Publish.
    AnalyticsParameters& GetReusableDictionary();
    // Without customData the cleared shared dictionary is used.
    void Publish(const IAnalyticsTrackable& origin, AnalyticsParameters* customData = nullptr)
    {
        Send(&origin, customData);
    }
    // No origin: "window_id" is "empty".
    void Publish(AnalyticsParameters* customData = nullptr) { Send(nullptr, customData); }

private:
    void Send(const IAnalyticsTrackable* origin, AnalyticsParameters* customData);

    std::string _eventName;
    AnalyticsTracker& _tracker;
    const Services::UserImagesService& _userImagesService;
};

} // namespace Game::Src::Analytics
