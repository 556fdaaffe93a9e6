/*
 * Deletes cached images listed as possibly faulty, each list once, and stores the first installed
 * version. Awake handles the non-blue segments at once, Start the outlines some frames later. Both
 * go through DeleteListed, whose flag stops a second run.
 */
#include "content/migration/DataMigrationService.h"

#include "content/migration/VersionCompare.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"

namespace Game::Src::Services {
namespace {

constexpr int FramesBeforeOutlinesCheck = 5;
constexpr const char* OutlinesFixedInVersion = "2.2.0";

} // namespace

DataMigrationService::DataMigrationService(Settings settings, Platform::Storage::PreferencesStore& preferences,
    const Common::DataCache& cache, Platform::Rx::IFrameScheduler& frames, std::string appVersion)
    : _settings(std::move(settings))
    , _preferences(preferences)
    , _cache(cache)
    , _frames(frames)
    , _appVersion(std::move(appVersion))
{
}

void DataMigrationService::Awake()
{
    if (HadVersion162OrOlderBefore())
        DeleteNonblueSegments();
    TryToSetFirstInstalledVersion();
}

void DataMigrationService::Start()
{
    _delayedCheck
        = Platform::Rx::DelayFrames(Platform::Rx::Return(Platform::Rx::Unit {}), _frames, FramesBeforeOutlinesCheck)
              .Subscribe([this](const Platform::Rx::Unit&) {
                  // The version is read when the delay ends, not when Start runs, so a value
                  // recorded in between is the one compared.
                  if (!VersionCompare::VersionIsGreaterThan(
                          _settings.FirstInstallVersion.CurrentValue(), OutlinesFixedInVersion))
                      DeleteOldOutlines();
              });
}

bool DataMigrationService::HadVersion162OrOlderBefore() const
{
    // The key's presence alone decides; its value is not read.
    return _preferences.HasKey(Key_AppLaunchedTimes);
}

void DataMigrationService::TryToSetFirstInstalledVersion()
{
    // An existing entry is never overwritten, so updates keep the first version. A failed save is
    // only logged and startup goes on.
    if (_preferences.HasKey(Key_FirstInstalledVersion))
        return;
    _preferences.SetString(Key_FirstInstalledVersion, _appVersion);
    if (auto saved = _preferences.Save(); !saved)
        Platform::Core::Log::Error("Unable to save the first installed version: " + saved.GetError().Message);
}

void DataMigrationService::DeleteNonblueSegments()
{
    DeleteListed(_settings.PossibleNonBlueImagesList, _settings.PerformedNonblueSegmentsCheck);
}

void DataMigrationService::DeleteOldOutlines()
{
    DeleteListed(_settings.PossibleWrongOutlinesImagesList, _settings.PerformedOutlinesCheck);
}

void DataMigrationService::DeleteListed(const std::string& list, Brelk::Variables::Variable<bool>& performed)
{
    if (performed.CurrentValue())
        return;
    std::size_t start = 0;
    // For "a\nb" the keys are "a" and "b"; start then becomes 4, past the size of 3, and the loop
    // ends. An empty list makes one pass that deletes nothing.
    while (start <= list.size()) {
        std::size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string key = list.substr(start, end - start);
        // An empty key would name the data folder itself.
        if (!key.empty())
            _cache.DeleteCachedData(key);
        start = end + 1;
    }
    // Set only after the whole list is done, so an interrupted run starts over instead of leaving
    // later keys undeleted.
    performed.SetCurrentValue(true);
}

} // namespace Game::Src::Services
