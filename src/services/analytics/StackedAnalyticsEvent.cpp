/*
 * Turns a running count into milestone events. The constructor parses the threshold text once;
 * MarkEvent and SetEventsCount then change the count and run CheckEvents, which compares it with
 * the thresholds and moves LastSendEventsCount past what was sent. The counters live in a data
 * object held by reference, so it must outlive the event. Its JSON methods turn the counters into
 * text and back.
 */
#include "services/analytics/StackedAnalyticsEvent.h"

#include "platform/core/Log.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

namespace Game::Src::Analytics {
namespace {

// The one parameter set of every milestone event: always empty.
const AnalyticsParameters ReusableEmptyDictionary;

} // namespace

StackedAnalyticsEventData::StackedAnalyticsEventData(std::string persistenceKey)
    : _persistenceKey(std::move(persistenceKey))
{
}

StackedAnalyticsEvent::StackedAnalyticsEvent(
    StackedAnalyticsEventData& data, std::string eventName, std::string eventsFireInterval, AnalyticsTracker& tracker)
    : _data(data)
    , _eventName(std::move(eventName))
    , _eventsFireInterval(std::move(eventsFireInterval))
    , _tracker(tracker)
{
    ParseFireCounts();
}

void StackedAnalyticsEvent::ParseFireCounts()
{
    _fireCounts.clear();
    if (_eventsFireInterval.empty()) {
        Platform::Core::Log::Error("Please set _eventsFireInterval value");
        return;
    }
    std::size_t start = 0;
    while (start <= _eventsFireInterval.size()) {
        std::size_t end = _eventsFireInterval.find('.', start);
        if (end == std::string::npos)
            end = _eventsFireInterval.size();
        int value = 0;
        const char* first = _eventsFireInterval.data() + start;
        const char* last = _eventsFireInterval.data() + end;
        auto [ptr, error] = std::from_chars(first, last, value);
        // The number must fill the whole piece, so "1..5x.10" gives 1 and 10: the empty piece and
        // "5x" are dropped without a log line.
        if (error == std::errc() && ptr == last && first != last)
            _fireCounts.push_back(value);
        // After the last piece end equals the text's size, so start becomes size + 1 and the loop
        // ends.
        start = end + 1;
    }
}

void StackedAnalyticsEvent::MarkEvent()
{
    ++_data.CurrentEventsCount;
    CheckEvents();
}

void StackedAnalyticsEvent::SetEventsCount(int eventsCount)
{
    // A lower count leaves LastSendEventsCount alone, so milestones already sent are not repeated
    // when the count climbs again.
    _data.CurrentEventsCount = eventsCount;
    CheckEvents();
}

void StackedAnalyticsEvent::CheckEvents()
{
    // With thresholds 1, 5 and 10, LastSendEventsCount 0 and a count set to 7, both 1 and 5 are
    // sent and the field ends at 6. At a count of 8 neither 1 nor 5 reaches 6, so no milestone
    // repeats.
    for (int threshold : _fireCounts) {
        // Relies on ascending thresholds: the first one above the count ends the scan.
        if (_data.CurrentEventsCount < threshold)
            break;
        // A milestone counts as sent only when it went out, so one held back without consent
        // follows once consent is given.
        if (threshold >= _data.LastSendEventsCount
            && _tracker.TrackEvent(_eventName + "_" + std::to_string(threshold), ReusableEmptyDictionary))
            _data.LastSendEventsCount = threshold + 1;
    }
    _tracker.TrackEvent(_eventName + "_0", ReusableEmptyDictionary);
}

Platform::Core::Expected<std::string> StackedAnalyticsEventData::GetStringValue() const
{
    nlohmann::ordered_json json;
    json["CurrentEventsCount"] = CurrentEventsCount;
    json["LastSendEventsCount"] = LastSendEventsCount;
    return json.dump();
}

Platform::Core::Expected<void> StackedAnalyticsEventData::SetStringValue(const std::string& text)
{
    using Platform::Core::Error;
    try {
        const auto json = nlohmann::json::parse(text);
        if (!json.is_object())
            return Platform::Core::Fail(
                Error::Kind::Parse, std::string("stacked event \"") + _persistenceKey + "\": not an object");
        // Both values are gathered here and assigned together at the end, so a failure on either
        // key leaves the object as it was. A missing key counts as 0.
        int counts[2] = { 0, 0 };
        const char* keys[2] = { "CurrentEventsCount", "LastSendEventsCount" };
        for (int i = 0; i < 2; ++i) {
            const auto it = json.find(keys[i]);
            if (it == json.end())
                continue;
            // Whole numbers in range only: anything else would convert with undefined behaviour.
            const bool inRange = it->is_number_unsigned()
                ? std::in_range<int>(it->get<std::uint64_t>())
                : it->is_number_integer() && std::in_range<int>(it->get<std::int64_t>());
            // A string, a null or a fraction such as 2.5 fails here, and so does 3000000000, which
            // does not fit a 32-bit int.
            if (!inRange)
                return Platform::Core::Fail(Error::Kind::Parse,
                    std::string("stacked event \"") + _persistenceKey + "\": bad " + keys[i] + " " + it->dump());
            counts[i] = static_cast<int>(it->get<std::int64_t>());
        }
        CurrentEventsCount = counts[0];
        LastSendEventsCount = counts[1];
        return {};
    } catch (const nlohmann::json::exception& e) {
        return Platform::Core::Fail(
            Error::Kind::Parse, std::string("stacked event \"") + _persistenceKey + "\": " + e.what());
    }
}

} // namespace Game::Src::Analytics
