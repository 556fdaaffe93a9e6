/*
 * Collects events in a queue and sends them from the front, one JSON batch at a time. Every send
 * goes through SendBatch, which does nothing while a request is in flight. A success starts the
 * next batch if a full one is waiting; a failure puts the events back and holds automatic sending
 * until Flush.
 */
#include "platform/services/analytics/RemoteCollector.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

namespace Platform::Services::Analytics {
namespace {

constexpr const char* Prefix = "<color=#ffa500ff>Analytics</color> - ";

} // namespace

RemoteCollector::RemoteCollector(Platform::Net::HttpClient& http, Settings settings)
    : _http(http)
    , _settings(std::move(settings))
{
    // A batch size of 0 becomes 1 so that each send removes something. A queue limit below the
    // batch size would keep a batch from ever filling, so 20 and 5 become 20 and 20.
    _settings.BatchSize = std::max<std::size_t>(_settings.BatchSize, 1);
    _settings.MaxQueued = std::max(_settings.MaxQueued, _settings.BatchSize);
}

RemoteCollector::~RemoteCollector()
{
    // The completion callback captures this, so the request must not outlive the object.
    CancelInFlight();
}

void RemoteCollector::CancelInFlight()
{
    std::exchange(_inFlight, {}).Cancel();
}

void RemoteCollector::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters)
{
    if (!IsInitialized())
        return;
    _queue.push_back({ name, parameters });
    TrimQueue();
    if (_queue.size() >= _settings.BatchSize && !_holdUntilFlush)
        SendBatch();
}

void RemoteCollector::DropPending()
{
    CancelInFlight();
    _queue.clear();
}

void RemoteCollector::TrimQueue()
{
    while (_queue.size() > _settings.MaxQueued)
        _queue.pop_front();
}

std::string RemoteCollector::BatchBody(const std::vector<Event>& batch)
{
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const auto& event : batch) {
        nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
        // A repeated key keeps its last value.
        for (const auto& parameter : event.Parameters)
            parameters[parameter.Key] = parameter.Value;
        events.push_back({ { "name", event.Name }, { "parameters", std::move(parameters) } });
    }
    nlohmann::ordered_json body;
    body["events"] = std::move(events);
    // Invalid UTF-8 in an event is replaced; the default handler would throw and lose the batch.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void RemoteCollector::Flush()
{
    _holdUntilFlush = false;
    SendBatch();
}

void RemoteCollector::SendBatch()
{
    if (!IsInitialized() || IsSending() || _queue.empty())
        return;
    const std::size_t count = std::min(_queue.size(), _settings.BatchSize);
    std::vector<Event> batch(std::make_move_iterator(_queue.begin()),
        std::make_move_iterator(_queue.begin() + static_cast<std::ptrdiff_t>(count)));
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(count));
    // The body is built before the events move into the callback, which keeps them in case the
    // send fails.
    const std::string body = BatchBody(batch);
    _inFlight = _http.Post(_settings.Endpoint, body, "application/json",
        [this, batch = std::move(batch)](
            const Platform::Net::HttpResult& result) mutable { OnBatchDone(std::move(batch), result); });
}

void RemoteCollector::OnBatchDone(std::vector<Event> batch, const Platform::Net::HttpResult& result)
{
    // Cleared first because SendBatch refuses to start while this handle is active.
    _inFlight = {};
    if (!result.Succeeded()) {
        Core::Log::Warning(std::string(Prefix) + "Unable to send " + std::to_string(batch.size())
            + " events, keeping them for the next flush: " + result.ErrorText);
        // Going back to the front keeps the events in order. Trimming may then drop some of this
        // batch: 20 returned to 990 with a limit of 1000 loses the 10 oldest.
        _queue.insert(_queue.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
        TrimQueue();
        _holdUntilFlush = true; // no retry on every new event while the collector is unreachable
        return;
    }
    if (_queue.size() >= _settings.BatchSize)
        SendBatch();
}

} // namespace Platform::Services::Analytics
