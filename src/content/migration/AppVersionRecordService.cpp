/*
 * Writes the running app version into the shared variable only while that is empty, so updates
 * leave the first recorded version alone.
 */
#include "content/migration/AppVersionRecordService.h"

#include "platform/core/Log.h"

namespace Game::Src::Services {

AppVersionRecordService::AppVersionRecordService(
    Brelk::Variables::Variable<std::string>& appInstalledVersion, std::string appVersion)
    : _appInstalledVersion(appInstalledVersion)
    , _appVersion(std::move(appVersion))
{
}

void AppVersionRecordService::Start()
{
    if (!_appInstalledVersion.CurrentValue().empty()) {
        Platform::Core::Log::Info(
            "App was already installed previously with version: " + _appInstalledVersion.CurrentValue());
        return;
    }
    Platform::Core::Log::Info("Recording app install version: " + _appVersion);
    // If _appVersion is empty, the variable stays empty and a later start records again.
    _appInstalledVersion.SetCurrentValue(_appVersion);
}

} // namespace Game::Src::Services
