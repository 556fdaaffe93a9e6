#pragma once

#include "variables/Variable.h"

#include <string>

namespace Game::Src::Services {

// Records, once per install, the app version of the first start that reaches it.
class AppVersionRecordService {
public:
    // appInstalledVersion: the persisted first-install version, shared with DataMigrationService.
    AppVersionRecordService(Brelk::Variables::Variable<std::string>& appInstalledVersion, std::string appVersion);

    void Start();

private:
    Brelk::Variables::Variable<std::string>& _appInstalledVersion;
    std::string _appVersion;
};

} // namespace Game::Src::Services
