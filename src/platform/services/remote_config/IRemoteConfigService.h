#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Platform::Services::RemoteConfig {

// Result of the service's dependency check; only Available lets the service be used.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};

// Where a value came from: built in, fetched and activated, or the defaults map.
enum class ValueSource { StaticValue = 0, RemoteValue, DefaultValue };

enum class LastFetchStatus { Success = 0, Failure, Pending };

// How an asynchronous operation ended.
enum class TaskStatus { Completed, Faulted, Cancelled };

// One value as text with its boolean and 64-bit integer views.
struct ConfigValue {
    std::string Text;
    ValueSource Source = ValueSource::StaticValue;

    // "true", "1", "yes", "on" in any letter case are true.
    bool BooleanValue() const;
    // The text read as a decimal integer; 0 when it is not one.
    std::int64_t LongValue() const;
    // The text read as a decimal integer; nothing when it is not one.
    std::optional<std::int64_t> TryLongValue() const;
};

const char* DependencyStatusName(DependencyStatus status);

// The remote configuration client. Completion callbacks may run on any thread the
// implementation uses; callers move work to the main thread themselves.
class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;

    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
    // Fetches the remote values; they take effect only after ActivateFetched().
    virtual void FetchAsync(std::function<void(TaskStatus)> done) = 0;
    virtual LastFetchStatus GetLastFetchStatus() const = 0;
    // Makes the last fetched values current; false when nothing new was fetched.
    virtual bool ActivateFetched() = 0;
    // The active value, else the default, else an empty static value.
    virtual ConfigValue GetValue(const std::string& key) const = 0;
};

} // namespace Platform::Services::RemoteConfig
