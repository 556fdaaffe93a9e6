#pragma once

#include "platform/net/HttpClient.h"
#include "platform/services/remote_config/IRemoteConfigService.h"

#include <map>
#include <memory>
#include <string>

namespace Platform::Services::RemoteConfig {

// Remote configuration served as one JSON object of key → value at a settings address. Values
// other than strings are kept as their JSON text ("12", "true"). Without an address every fetch
// fails. Runs on the main thread: the HTTP client is polled by the frame loop and the callbacks
// come from its Poll.
class HttpRemoteConfigService : public IRemoteConfigService {
public:
    HttpRemoteConfigService(Net::HttpClient& http, std::string settingsUrl);
    ~HttpRemoteConfigService() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(const std::map<std::string, std::string>& defaults) override;
    void FetchAsync(std::function<void(TaskStatus)> done) override;
    LastFetchStatus GetLastFetchStatus() const override { return _state->LastStatus; }
    bool ActivateFetched() override;
    ConfigValue GetValue(const std::string& key) const override;

private:
    // Outlives this object while a request is in flight.
    struct State {
        LastFetchStatus LastStatus = LastFetchStatus::Pending;
        std::map<std::string, std::string> Fetched;
        bool HasFetched = false;
    };

    Net::HttpClient& _http;
    std::string _settingsUrl;
    std::shared_ptr<State> _state;
    std::map<std::string, std::string> _defaults;
    std::map<std::string, std::string> _active;
    Net::HttpRequestHandle _request;
};

} // namespace Platform::Services::RemoteConfig
