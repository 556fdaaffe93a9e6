/*
 * Moves remote values from a service that answers on its own thread to variables that are updated
 * on the main thread. The dependency check sets an atomic flag, and fetches are skipped while it
 * is false, so the frame-driven retries and focus changes both wait for it. A successful fetch
 * activates the values on the service's thread, then queues the rest of the work under a mutex. A
 * pump run on every frame update takes that queue, notifies the handler and ends the retries.
 */
#include "variables/remote/RemoteSettingsInit.h"

#include "platform/core/Log.h"

namespace Variables::Source::Utils {

namespace Log = Platform::Core::Log;
using namespace Platform::Services::RemoteConfig;

namespace {

constexpr const char* Prefix = "<color=#ffa500ff>Remote Config</color> - ";
constexpr double FirstRetryOffset = 2.0;
constexpr double RetryPeriod = 10.0;
// Frame times are sums of frame lengths; a due time reached within this margin counts.
constexpr double TimeMargin = 1e-6;

std::string Line(const char* text)
{
    return std::string(Prefix) + text;
}

} // namespace

RemoteSettingsInit::RemoteSettingsInit(IRemoteConfigService& service,
    Brelk::Variables::VariablesUpdatedHandler& updatedHandler, Platform::Rx::IFrameScheduler& frames,
    Platform::Rx::Observable<bool> focusChanges)
    : _service(service)
    , _updatedHandler(updatedHandler)
    , _frames(frames)
    , _focusChanges(std::move(focusChanges))
    , _flags(std::make_shared<SharedFlags>())
{
    _mainThreadPump = _frames.EveryUpdate([this] { DrainMainThreadQueue(); });
}

RemoteSettingsInit::~RemoteSettingsInit() = default;

// May be called again: the dependency check then runs anew, but the retry trigger and focus
// subscription are set up only once.
void RemoteSettingsInit::Initialize()
{
    // Held weakly, so an answer that arrives after this object is destroyed finds the flags
    // expired and does nothing.
    std::weak_ptr<SharedFlags> weak = _flags;
    _service.CheckAndFixDependenciesAsync([weak](DependencyStatus status) {
        auto flags = weak.lock();
        if (!flags)
            return;
        if (status == DependencyStatus::Available) {
            flags->IsInitialized = true;
            Log::Info(Line("Remote configuration service initialised"));
        } else if (status == DependencyStatus::UnavailableDisabled) {
            flags->IsInitialized = false; // switched off on purpose: the service said why
        } else {
            flags->IsInitialized = false;
            Log::Error(std::string(Prefix)
                + "Could not resolve all remote configuration dependencies: " + DependencyStatusName(status));
        }
    });
    if (_eventsSubscribed)
        return;
    _eventsSubscribed = true;
    StartRetryTrigger();
    // Focus bypasses the _remoteConfigFetched test in InitializeRemoteSettings, so values are
    // still refreshed after the first success.
    _focusSubscription = _focusChanges.Subscribe([this](const bool& focused) {
        if (focused)
            UpdateRemoteSettings();
    });
}

void RemoteSettingsInit::StartRetryTrigger()
{
    _triggerStart = _frames.Time();
    _nextTriggerOffset = FirstRetryOffset;
    _remoteConfigFetch = _frames.EveryUpdate([this] { OnRetryFrame(); });
    // The attempt at 0 s fetches only if the dependency check has already passed; otherwise the
    // next chance is at 2 s.
    InitializeRemoteSettings();
}

// The offset moves one step per call, so a long stall is made up on successive frames: at 35 s
// with 10 s due, it fires and moves to 20, then 30, then 40.
void RemoteSettingsInit::OnRetryFrame()
{
    if (_frames.Time() - _triggerStart + TimeMargin < _nextTriggerOffset)
        return;
    // Fires at 2 s, then at 10 s, 20 s, 30 s... after the trigger was created.
    _nextTriggerOffset = _nextTriggerOffset < RetryPeriod ? RetryPeriod : _nextTriggerOffset + RetryPeriod;
    InitializeRemoteSettings();
}

void RemoteSettingsInit::InitializeRemoteSettings()
{
    if (_remoteConfigFetched)
        return;
    _service.SetDefaults({ { "ads_enabled", "false" } });
    UpdateRemoteSettings();
}

void RemoteSettingsInit::UpdateRemoteSettings()
{
    if (IsInitialized())
        PerformRemoteSettingsFetch();
}

void RemoteSettingsInit::PerformRemoteSettingsFetch()
{
    Log::Info(Line("Request fetch"));
    IRemoteConfigService* service = &_service;
    std::weak_ptr<SharedFlags> weak = _flags;
    // The callback only passes `this` on inside the queued work, which this object's own pump
    // runs.
    _service.FetchAsync([service, weak, this](TaskStatus status) {
        // On the service's thread: touches only the service.
        bool succeeded = false;
        if (status != TaskStatus::Completed) {
            Log::Error(Line("Fetch task cancelled or failed"));
        } else if (service->GetLastFetchStatus() != LastFetchStatus::Success) {
            Log::Error(Line("Fetch failed or is still pending"));
        } else {
            Log::Info(Line("Fetched"));
            // Values are activated before the work is posted, so they are in place when
            // VariablesUpdated runs.
            service->ActivateFetched();
            Log::Info(Line("Fetched activated"));
            succeeded = true;
        }
        // Only a fetch that brought values counts as the first fetch; failures keep the retries going.
        if (auto flags = weak.lock(); flags && succeeded)
            PostToMainThread(flags, [this] { OnFetchSucceeded(); });
    });
}

void RemoteSettingsInit::OnFetchSucceeded()
{
    _updatedHandler.VariablesUpdated();
    Log::Info(Line("Variables updated"));
    _remoteConfigFetched = true;
    _remoteConfigFetch.Dispose();
}

ConfigValue RemoteSettingsInit::GetValue(const std::string& key) const
{
    return _service.GetValue(key);
}

// The caller's shared pointer keeps the queue alive during the push. If the object has gone
// meanwhile, the work is freed with the flags and never runs.
void RemoteSettingsInit::PostToMainThread(const std::shared_ptr<SharedFlags>& flags, std::function<void()> work)
{
    std::lock_guard lock(flags->QueueMutex);
    flags->MainThreadQueue.push_back(std::move(work));
}

void RemoteSettingsInit::DrainMainThreadQueue()
{
    // The lock covers only the swap. Items run without it, so one that posts more work does not
    // deadlock; that work waits for the next update.
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(_flags->QueueMutex);
        work.swap(_flags->MainThreadQueue);
    }
    for (auto& item : work)
        item();
}

} // namespace Variables::Source::Utils
