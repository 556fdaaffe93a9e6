/*
 * Fetches settings in two stages: FetchAsync parks a parsed reply in the shared State, and
 * ActivateFetched moves it into the active map that GetValue reads before the defaults. Values in
 * use therefore change only when the caller activates them. The HTTP callback reaches State
 * through a weak pointer and never touches the service itself.
 */
#include "platform/services/remote_config/HttpRemoteConfigService.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

namespace Platform::Services::RemoteConfig {

namespace {

constexpr const char* Prefix = "<color=#ffa500ff>Remote Config</color> - ";

// One JSON object of key → value; false when the body is anything else.
bool ParseValues(const std::vector<std::uint8_t>& body, std::map<std::string, std::string>& values)
{
    // The last argument turns off exceptions, so malformed text comes back as a discarded value.
    auto document = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return false;
    values.clear();
    for (const auto& [key, value] : document.items()) {
        // A null entry is left out, so its key falls back to the default.
        if (value.is_null())
            continue;
        // A string is stored without its quotes, so "12" and 12 both become the text 12; nested
        // objects and arrays become JSON text.
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return true;
}

} // namespace

HttpRemoteConfigService::HttpRemoteConfigService(Net::HttpClient& http, std::string settingsUrl)
    : _http(http)
    , _settingsUrl(std::move(settingsUrl))
    , _state(std::make_shared<State>())
{
}

HttpRemoteConfigService::~HttpRemoteConfigService()
{
    _request.Cancel();
}

void HttpRemoteConfigService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done)
{
    // Plain HTTP needs nothing installed; without an address the service is off, which is normal.
    if (_settingsUrl.empty()) {
        Core::Log::Info(std::string(Prefix) + "No remote settings address is set; the designer values stay");
        // Called before this function returns, so the caller must be ready for the answer at once.
        done(DependencyStatus::UnavailableDisabled);
        return;
    }
    done(DependencyStatus::Available);
}

void HttpRemoteConfigService::SetDefaults(const std::map<std::string, std::string>& defaults)
{
    // Replaces the whole map; defaults from an earlier call are not merged.
    _defaults = defaults;
}

void HttpRemoteConfigService::FetchAsync(std::function<void(TaskStatus)> done)
{
    if (_settingsUrl.empty()) {
        _state->LastStatus = LastFetchStatus::Failure;
        Core::Log::Warning(std::string(Prefix) + "No remote settings address is set");
        done(TaskStatus::Faulted);
        return;
    }
    _state->LastStatus = LastFetchStatus::Pending;
    std::weak_ptr<State> weak = _state;
    _request = _http.Get(_settingsUrl, nullptr, [weak, done = std::move(done)](const Net::HttpResult& result) {
        // If the service is gone, the reply is dropped and done is not called.
        auto state = weak.lock();
        if (!state)
            return;
        if (!result.Succeeded()) {
            state->LastStatus = LastFetchStatus::Failure;
            Core::Log::Warning(std::string(Prefix) + "Remote settings request failed: " + result.ErrorText);
            done(TaskStatus::Faulted);
            return;
        }
        std::map<std::string, std::string> values;
        // The task counts as completed because the request itself succeeded; the unusable reply
        // shows only in the last fetch status.
        if (!ParseValues(result.Body, values)) {
            state->LastStatus = LastFetchStatus::Failure;
            Core::Log::Warning(std::string(Prefix) + "Remote settings reply is not a JSON object");
            done(TaskStatus::Completed);
            return;
        }
        // Replaces an earlier reply that was not activated. The failure paths above leave such a
        // reply in place.
        state->Fetched = std::move(values);
        state->HasFetched = true;
        state->LastStatus = LastFetchStatus::Success;
        done(TaskStatus::Completed);
    });
}

bool HttpRemoteConfigService::ActivateFetched()
{
    if (!_state->HasFetched)
        return false;
    // The new set replaces the old one entirely, so a key missing from it returns to its default.
    _active = std::move(_state->Fetched);
    // A moved-from map has unspecified contents, so it is emptied explicitly.
    _state->Fetched.clear();
    _state->HasFetched = false;
    return true;
}

ConfigValue HttpRemoteConfigService::GetValue(const std::string& key) const
{
    // Presence decides, not content: an empty remote string still hides the default.
    if (auto found = _active.find(key); found != _active.end())
        return { found->second, ValueSource::RemoteValue };
    if (auto found = _defaults.find(key); found != _defaults.end())
        return { found->second, ValueSource::DefaultValue };
    return { "", ValueSource::StaticValue };
}

} // namespace Platform::Services::RemoteConfig
