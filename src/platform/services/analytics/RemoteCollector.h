#pragma once

#include "platform/net/HttpClient.h"
#include "platform/services/analytics/AnalyticsValue.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace Platform::Services::Analytics {

// The remote analytics service: queues events and POSTs them in batches as
// {"events":[{"name":"...","parameters":{"key":"value",...}},...]} to the endpoint. An empty
// endpoint (the default) leaves it uninitialised: nothing is queued or sent. A full batch is sent
// at once; a failed batch goes back to the front of the queue and waits for the next Flush.
// Main thread only; the frame loop polls the HTTP client.
class RemoteCollector final : public IRemoteAnalytics {
public:
    struct Settings {
        std::string Endpoint;
        std::size_t BatchSize = 20;
        // Beyond this the oldest events are dropped.
        std::size_t MaxQueued = 1000;
    };

    RemoteCollector(Platform::Net::HttpClient& http, Settings settings);
    ~RemoteCollector() override;
    RemoteCollector(const RemoteCollector&) = delete;
    RemoteCollector& operator=(const RemoteCollector&) = delete;

    bool IsInitialized() const override { return !_settings.Endpoint.empty(); }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void DropPending() override;

    // Sends up to one batch now (the app calls it when it goes to the background and at quit).
    void Flush();
    std::size_t QueuedCount() const { return _queue.size(); }
    bool IsSending() const { return _inFlight.IsActive(); }

private:
    struct Event {
        std::string Name;
        std::vector<AnalyticsParameter> Parameters;
    };
    void SendBatch();
    void CancelInFlight();
    static std::string BatchBody(const std::vector<Event>& batch);
    void OnBatchDone(std::vector<Event> batch, const Platform::Net::HttpResult& result);
    void TrimQueue();

    Platform::Net::HttpClient& _http;
    Settings _settings;
    std::deque<Event> _queue;
    Platform::Net::HttpRequestHandle _inFlight;
    bool _holdUntilFlush = false;
};

} // namespace Platform::Services::Analytics
