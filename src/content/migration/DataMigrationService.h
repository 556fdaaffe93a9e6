#pragma once

#include "content/textures/DataCache.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subscription.h"
#include "platform/storage/PreferencesStore.h"
#include "variables/Variable.h"

#include <string>

namespace Game::Src::Services {

// Removes downloads that older versions cached with wrong content, each clean-up once per install.
class DataMigrationService {
public:
    static constexpr const char* Key_AppLaunchedTimes = "AppLaunchedTimes";
    static constexpr const char* Key_FirstInstalledVersion = "Key_FirstInstalledVersion";

    struct Settings {
        Brelk::Variables::Variable<std::string>& FirstInstallVersion;
        Brelk::Variables::Variable<bool>& PerformedNonblueSegmentsCheck;
        Brelk::Variables::Variable<bool>& PerformedOutlinesCheck;
        // Download URLs, one per line; each line is a download-cache key.
        std::string PossibleNonBlueImagesList;
        std::string PossibleWrongOutlinesImagesList;
    };

    DataMigrationService(Settings settings, Platform::Storage::PreferencesStore& preferences,
        const Common::DataCache& cache, Platform::Rx::IFrameScheduler& frames, std::string appVersion);
    DataMigrationService(const DataMigrationService&) = delete;
    DataMigrationService& operator=(const DataMigrationService&) = delete;

    // The first checks, when the service is created.
    void Awake();
    // Five frames later: the version-dependent clean-up.
    void Start();

    bool HadVersion162OrOlderBefore() const;
    void TryToSetFirstInstalledVersion();
    void DeleteNonblueSegments();
    void DeleteOldOutlines();

private:
    void DeleteListed(const std::string& list, Brelk::Variables::Variable<bool>& performed);

    Settings _settings;
    Platform::Storage::PreferencesStore& _preferences;
    const Common::DataCache& _cache;
    Platform::Rx::IFrameScheduler& _frames;
    std::string _appVersion;
    Platform::Rx::Subscription _delayedCheck;
};

} // namespace Game::Src::Services
