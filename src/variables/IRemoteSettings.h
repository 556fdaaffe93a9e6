#pragma once

#include "platform/services/remote_config/IRemoteConfigService.h"

#include <string>

namespace Brelk::Variables {

// What remote-driven variables read: whether the remote settings service is up, and one value.
class IRemoteSettings {
public:
    virtual ~IRemoteSettings() = default;

    virtual bool IsInitialized() const = 0;
    virtual Platform::Services::RemoteConfig::ConfigValue GetValue(const std::string& key) const = 0;
};

} // namespace Brelk::Variables
