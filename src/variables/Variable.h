#pragma once

#include "platform/core/Log.h"
#include "platform/rx/Subject.h"
#include "variables/IRemoteSettings.h"
#include "variables/ISerializable.h"
#include "variables/VariablesUpdatedHandler.h"

#include <memory>
#include <string>
#include <string_view>

namespace Brelk::Variables {

// `Variable<>` is the non-generic base; `Variable<T>` holds a value of T.
template <class T = void> class Variable;

template <> class Variable<void> : public PersistableAsset {
public:
    explicit Variable(std::string persistenceKey)
        : _persistenceKey(std::move(persistenceKey))
    {
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;
    ~Variable() override = default;

    // Designer fields: whether remote settings drive the value, under which key, and a note.
    bool RemoteSettingsVariable = false;
    std::string RemoteSettingsId;
    std::string DeveloperDescription;

    std::string GetKey() const override { return _persistenceKey; }
    Platform::Core::Expected<std::string> GetStringValue() const override
    {
        return Platform::Core::Fail(Platform::Core::Error::Kind::Unsupported, NotPersistableMessage());
    }
    Platform::Core::Expected<void> SetStringValue(const std::string&) override
    {
        return Platform::Core::Fail(Platform::Core::Error::Kind::Unsupported, NotPersistableMessage());
    }
    virtual void SyncValue() { }
    virtual bool SupportsRemoteSettings() const { return false; }
    void ForceSync() { SyncValue(); }

    // The concrete class name, used in messages.
    virtual std::string_view TypeName() const = 0;

    // The load step: reset to the default unless restored, then follow remote settings if driven by them.
    virtual void Load() = 0;

    // Where remote-driven variables read their values and register for updates.
    void ConnectRemoteSettings(const IRemoteSettings* settings, VariablesUpdatedHandler* handler)
    {
        _remoteSettings = settings;
        _updatedHandler = handler;
    }

protected:
    std::string NotPersistableMessage() const
    {
        return "Please implement this on Variable subsclass to support it's persisting: " + std::string(TypeName());
    }

    std::string _persistenceKey;
    const IRemoteSettings* _remoteSettings = nullptr;
    VariablesUpdatedHandler* _updatedHandler = nullptr;
    Platform::Rx::Subscription _updatedRegistration;
};

// A named, app-wide value with a designer default that publishes every change and replays the
// latest value to new subscribers. Main thread only.
template <class T> class Variable : public Variable<void> {
public:
    using ValueType = T;

    explicit Variable(std::string persistenceKey, T defaultValue = T {})
        : Variable<void>(std::move(persistenceKey))
        , DefaultValue(defaultValue)
        , _currentValue(std::move(defaultValue))
    {
    }

    T DefaultValue;

    const T& CurrentValue() const { return _currentValue; }
    // Code should not set remote-driven variables; it is logged and still carried out.
    void SetCurrentValue(const T& value)
    {
        if (RemoteSettingsVariable)
            Platform::Core::Log::Error("Trying to set value for remote settings variable");
        HandleValueChange(value, Change::Normal);
    }
    void SetValue(const Variable<T>& other) { SetCurrentValue(other.CurrentValue()); }
    // Stores and publishes even when the value equals the current one.
    void ForceSetValue(const T& value) { HandleValueChange(value, Change::Forced); }

    Platform::Rx::Observable<T> AsObservable()
    {
        if (!_publisher)
            _publisher = std::make_unique<Platform::Rx::ReplaySubject<T>>(_currentValue);
        return _publisher->AsObservable();
    }
    Platform::Rx::Subscription Subscribe(Platform::Rx::Observer<T> observer)
    {
        return AsObservable().Subscribe(std::move(observer));
    }
    Platform::Rx::Subscription Subscribe(std::function<void(const T&)> onNext)
    {
        return AsObservable().Subscribe(std::move(onNext));
    }

    operator T() const { return _currentValue; }

    void Load() override
    {
        if (!SkipDefaultValueReset)
            HandleValueChange(DefaultValue, Change::Normal);
        if (!RemoteSettingsVariable)
            return;
        SyncValue();
        if (_updatedHandler && !_updatedRegistration.IsActive())
            _updatedRegistration = _updatedHandler->AddUpdated([this] { SyncValue(); });
    }

protected:
    enum class Change { Normal, Forced };

    // Equality used to skip unchanged values; exact for floats, vectors and colours.
    static bool Same(const T& a, const T& b) { return a == b; }

    void HandleValueChange(const T& value, Change change)
    {
        if (change == Change::Normal && Same(value, _currentValue))
            return;
        _currentValue = value;
        if (_publisher)
            _publisher->OnNext(value);
    }

    // Shared first step of the remote syncs: false (and logged) before the service is up.
    bool RemoteSettingsReady() const
    {
        if (_remoteSettings && _remoteSettings->IsInitialized())
            return true;
        Platform::Core::Log::Warning("<color=#ffa500ff>Remote Config</color> - Remote variable \"" + RemoteSettingsId
            + "\" asked to sync before the remote settings service was initialised");
        return false;
    }

private:
    T _currentValue;
    std::unique_ptr<Platform::Rx::ReplaySubject<T>> _publisher;
};

// A missing variable reads as T's default value.
template <class T> T ValueOf(const Variable<T>* variable)
{
    return variable ? variable->CurrentValue() : T {};
}

} // namespace Brelk::Variables
