/*
 * Adds two common fields to an event's parameters and hands the result to the tracker; Send checks
 * consent first, so a refused event leaves its parameters untouched.
 */
#include "services/analytics/AnalyticsEvent.h"

namespace Game::Src::Analytics {

AnalyticsEvent::AnalyticsEvent(
    std::string eventName, AnalyticsTracker& tracker, const Services::UserImagesService& userImagesService)
    : _eventName(std::move(eventName))
    , _tracker(tracker)
    , _userImagesService(userImagesService)
{
}

AnalyticsParameters& AnalyticsEvent::GetReusableDictionary()
{
    _tracker.ReusableDictionary().clear();
    return _tracker.ReusableDictionary();
}

void AnalyticsEvent::Send(const IAnalyticsTrackable* origin, AnalyticsParameters* customData)
{
    if (!_tracker.TrackingEnabled()) {
        LogTrackingNotAllowed(_eventName);
        return;
    }
    // GetReusableDictionary clears the shared dictionary, so a caller that has filled it must pass
    // its address as customData. The fields below go straight into the caller's dictionary.
    AnalyticsParameters& data = customData ? *customData : GetReusableDictionary();
    std::string windowId = origin ? origin->AnalyticsId() : std::string();
    data["window_id"] = windowId.empty() ? std::string("empty") : std::move(windowId);
    data["pictures_in_progress"] = static_cast<std::int64_t>(_userImagesService.UserImagesCountValue());
    _tracker.TrackEvent(_eventName, data);
}

} // namespace Game::Src::Analytics
