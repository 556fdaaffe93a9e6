#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/services/remote_config/IRemoteConfigService.h"
#include "variables/IRemoteSettings.h"
#include "variables/VariablesUpdatedHandler.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Variables::Source::Utils {

// Starts the remote configuration service, fetches and activates its values until the first fetch
// succeeds (at 0 s, 2 s, then every 10 s), fetches again whenever the app gains focus, and then
// tells the remote variables to re-read. One object, created by the composition root.
class RemoteSettingsInit : public Brelk::Variables::IRemoteSettings {
public:
    // `focusChanges` publishes true when the app gains focus.
    RemoteSettingsInit(Platform::Services::RemoteConfig::IRemoteConfigService& service,
        Brelk::Variables::VariablesUpdatedHandler& updatedHandler, Platform::Rx::IFrameScheduler& frames,
        Platform::Rx::Observable<bool> focusChanges);
    ~RemoteSettingsInit() override;
    RemoteSettingsInit(const RemoteSettingsInit&) = delete;
    RemoteSettingsInit& operator=(const RemoteSettingsInit&) = delete;

    void Initialize();
    void InitializeRemoteSettings();
    void UpdateRemoteSettings();

    bool IsInitialized() const override { return _flags->IsInitialized.load(); }
    Platform::Services::RemoteConfig::ConfigValue GetValue(const std::string& key) const override;
    bool RemoteConfigFetched() const { return _remoteConfigFetched; }

private:
    // State that service callbacks on other threads may touch after this object is gone.
    struct SharedFlags {
        std::atomic<bool> IsInitialized { false };
        std::mutex QueueMutex;
        std::vector<std::function<void()>> MainThreadQueue;
    };

    void PerformRemoteSettingsFetch();
    void StartRetryTrigger();
    void OnRetryFrame();
    void OnFetchSucceeded();
    static void PostToMainThread(const std::shared_ptr<SharedFlags>& flags, std::function<void()> work);
    void DrainMainThreadQueue();

    Platform::Services::RemoteConfig::IRemoteConfigService& _service;
    Brelk::Variables::VariablesUpdatedHandler& _updatedHandler;
    Platform::Rx::IFrameScheduler& _frames;
    Platform::Rx::Observable<bool> _focusChanges;
    std::shared_ptr<SharedFlags> _flags;
    bool _remoteConfigFetched = false;
    bool _eventsSubscribed = false;
    Platform::Rx::Subscription _remoteConfigFetch;
    double _triggerStart = 0;
    double _nextTriggerOffset = 0;
    Platform::Rx::Subscription _focusSubscription;
    Platform::Rx::Subscription _mainThreadPump;
};

} // namespace Variables::Source::Utils
