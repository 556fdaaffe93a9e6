/*
 * Runs RemoteSettingsInit against a scripted service and a frame clock that the tests move by
 * hand, so retries spread over a minute are checked without waiting. Initialize() checks the
 * dependencies and starts the first fetch; failed fetches are repeated as frame time passes. After
 * a success the fetched values are activated, and on the next frame the handler's updated event
 * makes connected variables take them over. From then on, regaining focus is what starts another
 * fetch.
 */
#include "TestSupport.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/services/remote_config/HttpRemoteConfigService.h"
#include "variables/TypedVariables.h"
#include "variables/remote/RemoteSettingsInit.h"

#include <gtest/gtest.h>
#include <thread>

using namespace Platform::Services::RemoteConfig;
using Brelk::Variables::IntVariable;
using Brelk::Variables::VariablesUpdatedHandler;
using Platform::Core::LogLevel;
using Variables::Source::Utils::RemoteSettingsInit;
using VariablesTests::LogCapture;

namespace {

// Expected in front of the log texts below, colour markup included, so a change to the logged
// prefix has to be repeated here.
const std::string R = "<color=#ffa500ff>Remote Config</color> - ";

// A remote configuration service whose answers the test sets.
class FakeRemoteConfig : public IRemoteConfigService {
public:
    // With these initial values the dependencies are available and each fetch faults. A test that
    // wants another result must set it before Initialize(), because the first fetch finishes
    // inside that call.
    DependencyStatus Dependencies = DependencyStatus::Available;
    TaskStatus FetchOutcome = TaskStatus::Faulted;
    LastFetchStatus FetchStatus = LastFetchStatus::Failure;
    std::map<std::string, std::string> Server;
    bool CompleteOnWorkerThread = false;

    int Fetches = 0;
    std::map<std::string, std::string> Defaults;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override { done(Dependencies); }
    void SetDefaults(const std::map<std::string, std::string>& defaults) override { Defaults = defaults; }
    void FetchAsync(std::function<void(TaskStatus)> done) override
    {
        // Counts requests, not successes, so failed fetches are included.
        ++Fetches;
        if (!CompleteOnWorkerThread) {
            Complete(done);
            return;
        }
        // The callback runs on another thread, but the join makes FetchAsync() return only after
        // it has ended. The test thus sees a foreign thread id while the fake's fields need no
        // locking.
        std::thread([this, done] { Complete(done); }).join();
    }
    LastFetchStatus GetLastFetchStatus() const override { return _lastStatus; }
    bool ActivateFetched() override
    {
        // Fetched values stay invisible to GetValue() until this copy is made, so a fetch without
        // activation changes nothing for the variables.
        _active = _fetched;
        return true;
    }
    ConfigValue GetValue(const std::string& key) const override
    {
        // An activated value hides a default with the same key, and the source returned tells the
        // two apart. A key found in neither map yields empty text marked as static.
        if (auto found = _active.find(key); found != _active.end())
            return { found->second, ValueSource::RemoteValue };
        if (auto found = Defaults.find(key); found != Defaults.end())
            return { found->second, ValueSource::DefaultValue };
        return { "", ValueSource::StaticValue };
    }

private:
    void Complete(const std::function<void(TaskStatus)>& done)
    {
        // Stored before the callback runs, since the callback may ask for GetLastFetchStatus()
        // straight away.
        _lastStatus = FetchStatus;
        // Takes a snapshot, and only if both task and fetch succeeded; later edits to Server stay
        // unseen until another fetch.
        if (FetchOutcome == TaskStatus::Completed && FetchStatus == LastFetchStatus::Success)
            _fetched = Server;
        done(FetchOutcome);
    }

    LastFetchStatus _lastStatus = LastFetchStatus::Pending;
    std::map<std::string, std::string> _fetched, _active;
};

struct Fixture {
    FakeRemoteConfig Service;
    VariablesUpdatedHandler Handler;
    Platform::Rx::ManualFrameScheduler Frames;
    Platform::Rx::Subject<bool> Focus;
    // Built from the members above, so it has to be declared after them.
    RemoteSettingsInit Init { Service, Handler, Frames, Focus.AsObservable() };
};

} // namespace

TEST(RemoteSettingsInit, RetriesAtZeroTwoThenEveryTenSecondsWhileFetchesFail)
{
    LogCapture log;
    Fixture f;
    f.Init.Initialize();
    EXPECT_EQ(f.Service.Fetches, 1);
    struct Step {
        double Until;
        int Fetches;
    };
    // Fetches fall at 0, 2 and 10 s and then every 10 s. By 60 s that makes 0, 2 and six multiples
    // of ten, 8 in all. Pairs such as 1.9 and 2.0 enclose the moment of a retry, so one that comes
    // early or late is noticed.
    const Step steps[]
        = { { 1.9, 1 }, { 2.0, 2 }, { 9.9, 2 }, { 10.0, 3 }, { 19.9, 3 }, { 20.0, 4 }, { 30.0, 5 }, { 60.0, 8 } };
    for (const auto& step : steps) {
        // Advance() takes a duration, not a point in time, so the time already reached is
        // subtracted: from 1.9 to 2.0 it moves 0.1 s.
        f.Frames.Advance(step.Until - f.Frames.Time());
        EXPECT_EQ(f.Service.Fetches, step.Fetches) << "at " << step.Until << " s";
    }
    EXPECT_EQ(log.Count(R + "Fetch task cancelled or failed"), 8);
    EXPECT_EQ(log.Count(R + "Request fetch"), 8);
    EXPECT_FALSE(f.Init.RemoteConfigFetched());
    // The defaults reach the service even though no fetch ever succeeds.
    EXPECT_EQ(f.Service.Defaults, (std::map<std::string, std::string> { { "ads_enabled", "false" } }));
}

TEST(RemoteSettingsInit, CompletedFetchWithFailedStatusIsLoggedAndRetried)
{
    LogCapture log;
    Fixture f;
    f.Service.FetchOutcome = TaskStatus::Completed;
    // The task completes but the fetch status does not say success, which has to count as a
    // failure: one log line at 0 s and another after the retry at 2 s.
    f.Service.FetchStatus = LastFetchStatus::Pending;
    f.Init.Initialize();
    f.Frames.Advance(2.0);
    EXPECT_EQ(log.Count(R + "Fetch failed or is still pending"), 2);
    EXPECT_EQ(f.Service.Fetches, 2);
}

TEST(RemoteSettingsInit, FirstSuccessUpdatesVariablesOnTheMainThreadAndStopsTheRetries)
{
    LogCapture log;
    Fixture f;
    f.Service.FetchOutcome = TaskStatus::Completed;
    f.Service.FetchStatus = LastFetchStatus::Success;
    f.Service.Server = { { "max_hints", "12" } };
    f.Service.CompleteOnWorkerThread = true;
    IntVariable hints("hints", 3);
    hints.RemoteSettingsVariable = true;
    hints.RemoteSettingsId = "max_hints";
    hints.ConnectRemoteSettings(&f.Init, &f.Handler);
    // Loaded before any fetch, so the variable starts from its designer value 3.
    hints.Load();
    std::thread::id updatedOn;
    auto watch = f.Handler.AddUpdated([&] { updatedOn = std::this_thread::get_id(); });

    f.Init.Initialize();
    EXPECT_TRUE(log.Has(LogLevel::Info, R + "Fetched"));
    EXPECT_TRUE(log.Has(LogLevel::Info, R + "Fetched activated"));
    EXPECT_EQ(hints.CurrentValue(), 3); // not before the main thread's next frame
    // The worker has already fetched and activated by now; this frame carries the update over to
    // the test's thread, where the recorded id must match.
    f.Frames.Step();
    EXPECT_EQ(hints.CurrentValue(), 12);
    EXPECT_EQ(updatedOn, std::this_thread::get_id());
    EXPECT_TRUE(log.Has(LogLevel::Info, R + "Variables updated"));
    EXPECT_TRUE(f.Init.RemoteConfigFetched());

    // Six further retries would fit into this minute if the success had not stopped them.
    f.Frames.Advance(60.0);
    EXPECT_EQ(f.Service.Fetches, 1);

    f.Service.Server = { { "max_hints", "20" } };
    // Losing focus must not fetch; gaining it must. The new 20 again waits for a frame before the
    // variable shows it.
    f.Focus.OnNext(false);
    EXPECT_EQ(f.Service.Fetches, 1);
    f.Focus.OnNext(true);
    EXPECT_EQ(f.Service.Fetches, 2);
    f.Frames.Step();
    EXPECT_EQ(hints.CurrentValue(), 20);
}

TEST(RemoteSettingsInit, UnavailableDependenciesMeanNoFetchAndVariablesKeepDefaults)
{
    LogCapture log;
    Fixture f;
    f.Service.Dependencies = DependencyStatus::UnavailableMissing;
    IntVariable hints("hints", 3);
    hints.RemoteSettingsVariable = true;
    hints.RemoteSettingsId = "max_hints";
    hints.ConnectRemoteSettings(&f.Init, &f.Handler);

    f.Init.Initialize();
    f.Frames.Advance(30.0);
    f.Focus.OnNext(true);
    // The settings never became initialised, so this load keeps 3 and logs that the variable asked
    // too early.
    hints.Load();
    EXPECT_EQ(f.Service.Fetches, 0);
    EXPECT_FALSE(f.Init.IsInitialized());
    EXPECT_EQ(hints.CurrentValue(), 3);
    EXPECT_EQ(log.CountContaining("UnavailableMissing"), 1);
    EXPECT_EQ(log.CountContaining(R + "Remote variable \"max_hints\" asked to sync before"), 1);
}

TEST(RemoteSettingsInit, SecondInitializeDoesNotStartASecondTrigger)
{
    Fixture f;
    f.Init.Initialize();
    f.Init.Initialize();
    EXPECT_EQ(f.Service.Fetches, 1);
    // A second trigger would have doubled the count at 0 s and again at the 2 s retry; one trigger
    // gives 1 and then 2.
    f.Frames.Advance(2.0);
    EXPECT_EQ(f.Service.Fetches, 2);
}

// No remote settings address is the normal set-up of a build without a server: one info line, no
// fetches and no warnings, however long the app runs.
TEST(RemoteSettingsInit, WithoutAnAddressSaysSoOnceAtInfoAndNeverFetches)
{
    LogCapture log;
    Platform::Net::HttpClient http;
    HttpRemoteConfigService service(http, "");
    VariablesUpdatedHandler handler;
    Platform::Rx::ManualFrameScheduler frames;
    Platform::Rx::Subject<bool> focus;
    RemoteSettingsInit init(service, handler, frames, focus.AsObservable());

    init.Initialize();
    // Passes the usual retry times, and the focus event after it covers the other cause of a
    // fetch.
    frames.Advance(60.0);
    focus.OnNext(true);
    frames.Advance(30.0);

    EXPECT_EQ(log.CountContaining("No remote settings address is set"), 1);
    EXPECT_TRUE(log.Has(LogLevel::Info, R + "No remote settings address is set; the designer values stay"));
    EXPECT_EQ(log.CountContaining("Request fetch"), 0);
    // Relies on LogLevel being ordered by severity, with Info below Warning.
    for (const auto& line : log.Lines())
        EXPECT_LT(line.Level, LogLevel::Warning) << line.Text;
}
