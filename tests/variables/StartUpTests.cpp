/*
 * Plays whole runs of the app on a temporary folder to check that values saved by one run are
 * found by the next. An AppRun wires storage, remote settings, registry and save watcher together
 * and performs the start-up in its constructor. Changed values are written when the Quit subject
 * fires, and a second AppRun on the same folder reads them back. Remote values take a separate
 * path and show only after a successful fetch and one more frame.
 */
#include "TestSupport.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/storage/PreferencesStore.h"
#include "variables/persistance/PersistentDataSerializer.h"
#include "variables/persistance/PreferencesSerializer.h"
#include "variables/persistance/SaveDataWatcher.h"
#include "variables/registry/VariablesRegistry.h"
#include "variables/remote/RemoteSettingsInit.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace Brelk::Variables;
using namespace Platform::Services::RemoteConfig;
using VariablesTests::TempFolder;

namespace {

// The variables are split by where their values come from: FirstStart and TermsAccepted go to a
// file, Volume to the preferences, and AdsEnabled is in no persistor, so only a fetch can turn it
// true.
const char* const Document = R"({
  "variables": {
    "variables": [
      {"name": "FirstStart", "type": "Int", "default": 0, "persistenceKey": "first_start"},
      {"name": "TermsAccepted", "type": "Bool", "default": false, "persistenceKey": "terms"},
      {"name": "AdsEnabled", "type": "Bool", "default": false, "remoteSettingsId": "ads_enabled"},
      {"name": "Volume", "type": "Float", "default": 0.5}
    ],
    "persistors": [
      {"filename": "progress", "serializer": "file", "items": ["FirstStart", "TermsAccepted"]},
      {"filename": "settings", "serializer": "preferences", "items": ["Volume"]}
    ]
  }
})";

// A remote configuration service that answers at once with fixed values.
class ImmediateRemoteConfig : public IRemoteConfigService {
public:
    bool Online = false;
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override
    {
        done(DependencyStatus::Available);
    }
    void SetDefaults(const std::map<std::string, std::string>& defaults) override { _defaults = defaults; }
    void FetchAsync(std::function<void(TaskStatus)> done) override
    {
        // Set before the callback, which may read the status at once.
        _status = Online ? LastFetchStatus::Success : LastFetchStatus::Failure;
        done(Online ? TaskStatus::Completed : TaskStatus::Faulted);
    }
    LastFetchStatus GetLastFetchStatus() const override { return _status; }
    bool ActivateFetched() override
    {
        // Until this runs, GetValue() can only answer from the defaults.
        _active = { { "ads_enabled", "true" } };
        return true;
    }
    ConfigValue GetValue(const std::string& key) const override
    {
        if (auto found = _active.find(key); found != _active.end())
            return { found->second, ValueSource::RemoteValue };
        if (auto found = _defaults.find(key); found != _defaults.end())
            return { found->second, ValueSource::DefaultValue };
        return { "", ValueSource::StaticValue };
    }

private:
    LastFetchStatus _status = LastFetchStatus::Pending;
    std::map<std::string, std::string> _defaults, _active;
};

// One run of the app, wired as the composition root does it.
struct AppRun {
    explicit AppRun(const std::string& dataFolder, bool online)
        : Preferences(dataFolder)
        , FileSerializer(dataFolder)
        , PrefsSerializer(Preferences)
        , Remote(Service, Handler, Frames, Focus.AsObservable())
        , Registry({ &Remote, &Handler, &FileSerializer, &PrefsSerializer })
    {
        // Must precede Initialize(): the fake answers inside the call, so the first fetch already
        // depends on this flag.
        Service.Online = online;
        // Comes before the variables are loaded, because a remote variable that loads earlier
        // finds the settings not ready to sync.
        Remote.Initialize();
        EXPECT_TRUE(Registry.LoadDocument(Document));
        // Stored values are restored first, and LoadVariables() then works on variables that
        // already hold them.
        Registry.LoadPersistors();
        Registry.LoadVariables();
        // Needs the persistors that LoadDocument() created, so it cannot be built in the
        // initialiser list with the rest.
        Watcher = std::make_unique<Persistance::SaveDataWatcher>(
            Registry.Persistors(), Frames, Focus.AsObservable(), Quit.AsObservable());
        EXPECT_TRUE(Registry.CheckStartUp());
    }

    // The declaration order is the construction order: sources such as Frames, Focus, Preferences
    // and Service must stand above the objects that receive them. Watcher is last and is therefore
    // destroyed first, while the persistors it was given still exist.
    Platform::Rx::ManualFrameScheduler Frames;
    Platform::Rx::Subject<bool> Focus;
    Platform::Rx::Subject<Platform::Rx::Unit> Quit;
    Platform::Storage::PreferencesStore Preferences;
    Persistance::PersistentDataSerializer FileSerializer;
    Persistance::PreferencesSerializer PrefsSerializer;
    ImmediateRemoteConfig Service;
    VariablesUpdatedHandler Handler;
    ::Variables::Source::Utils::RemoteSettingsInit Remote;
    VariablesRegistry Registry;
    std::unique_ptr<Persistance::SaveDataWatcher> Watcher;
};

} // namespace

TEST(StartUp, ValuesSavedOnQuitComeBackNextRunAndRemoteValuesArriveAfterTheFetch)
{
    // Outlives both runs, while the inner block ends the first one completely before the second
    // opens the same folder.
    TempFolder folder;
    {
        AppRun run(folder.Path(), false);
        EXPECT_FALSE((*run.Registry.GetBool("AdsEnabled"))->CurrentValue());
        (*run.Registry.GetInt("FirstStart"))->SetCurrentValue(1700000000);
        (*run.Registry.GetBool("TermsAccepted"))->SetCurrentValue(true);
        (*run.Registry.GetFloat("Volume"))->SetCurrentValue(0.25f);
        // Goes past the retries at 2 and 10 s; offline they all fail, so AdsEnabled has to stay
        // false.
        run.Frames.Advance(12.0);
        EXPECT_FALSE((*run.Registry.GetBool("AdsEnabled"))->CurrentValue());
        run.Quit.OnNext({});
    }
    AppRun next(folder.Path(), true);
    EXPECT_EQ((*next.Registry.GetInt("FirstStart"))->CurrentValue(), 1700000000);
    EXPECT_TRUE((*next.Registry.GetBool("TermsAccepted"))->CurrentValue());
    // 0.25 is exact in binary, so plain equality is enough after the trip through storage.
    EXPECT_EQ((*next.Registry.GetFloat("Volume"))->CurrentValue(), 0.25f);
    // The fetch already succeeded inside the constructor, but its value is passed to the variables
    // on a frame.
    next.Frames.Step();
    EXPECT_TRUE((*next.Registry.GetBool("AdsEnabled"))->CurrentValue());
    EXPECT_EQ((*next.Registry.GetBool("AdsEnabled"))->GetValueSource(), ValueSource::RemoteValue);
}

TEST(StartUp, TornProgressFileDoesNotLoseTheSettingsOrCrash)
{
    TempFolder folder;
    {
        AppRun run(folder.Path(), false);
        (*run.Registry.GetFloat("Volume"))->SetCurrentValue(0.75f);
        run.Quit.OnNext({});
    }
    VariablesTests::LogCapture log;
    {
        // Replaces the saved file with text cut off inside a key. The stream is a temporary, so it
        // is flushed and closed at the end of the statement, before the next run reads the file.
        std::ofstream(folder.File("progress"), std::ios::binary) << R"({"Items":[{"Key":"first_st)";
    }
    AppRun next(folder.Path(), false);
    EXPECT_EQ((*next.Registry.GetInt("FirstStart"))->CurrentValue(), 0);
    // Volume is kept in the preferences, so the damaged file must cost only its own items:
    // FirstStart falls back to 0 while this value survives.
    EXPECT_EQ((*next.Registry.GetFloat("Volume"))->CurrentValue(), 0.75f);
    // The unreadable content must also lead to a file with the added .bad ending.
    EXPECT_TRUE(std::filesystem::exists(folder.File("progress.bad")));
}
