/*
 * Checks what happens at application start: frame rate, remote settings, delayed advertising
 * setup, interface language and the first-start timestamps. The fixture supplies a fixed-step
 * frame loop, a fake clock and a temporary folder with two languages, and MakeBoot wires them into
 * a GameBoot. Tests call Awake and Start themselves, since the two do different work: Awake covers
 * the setup and language, Start records the times. A separate test covers the advertising service
 * that shows nothing.
 */
#include "shell/services/GameBoot.h"

#include "Fakes.h"
#include "platform/core/FrameLoop.h"
#include "shell/services/ads/NoAdvertising.h"
#include "variables/remote/RemoteSettingsInit.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace ShellServicesTests;
using Game::Src::GameBoot;
using namespace Platform::Services::RemoteConfig;

namespace {

// A remote configuration service that only counts the bootstrap's first step.
class CountingRemoteConfig final : public IRemoteConfigService {
public:
    int DependencyChecks = 0;
    // The callback is dropped, so the bootstrap stays at this step and the remaining methods need
    // only neutral results.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)>) override { ++DependencyChecks; }
    void SetDefaults(const std::map<std::string, std::string>&) override { }
    void FetchAsync(std::function<void(TaskStatus)>) override { }
    LastFetchStatus GetLastFetchStatus() const override { return LastFetchStatus::Pending; }
    bool ActivateFetched() override { return false; }
    ConfigValue GetValue(const std::string&) const override { return {}; }
};

void WriteLanguage(const std::filesystem::path& folder, const std::string& name, const std::string& code)
{
    // For German and de this writes German.json holding
    // {"code":"de","terms":{"completed":"done"}}. The stream is a temporary, so the file is
    // flushed and closed when the statement ends, before anything reads it.
    std::ofstream(folder / (name + ".json")) << R"({"code":")" << code << R"(","terms":{"completed":"done"}})";
}

struct GameBootFixture : ::testing::Test {
    TestSupport::TempFolder folder;
    TestSupport::FakeClock clock;
    Platform::Core::FrameLoop frames { Platform::Core::FrameLoop::TimeMode::FixedStep };
    CountingRemoteConfig remoteConfig;
    Brelk::Variables::VariablesUpdatedHandler updated;
    Platform::Rx::Subject<bool> focus;
    Variables::Source::Utils::RemoteSettingsInit remoteSettings { remoteConfig, updated, frames, focus.AsObservable() };
    FakeAdvertising advertising;
    TestSupport::TestVariable<int> firstTimeOpen { "first_time_open_timestamp", 0 };
    TestSupport::TestVariable<int> installTime { "app_install_timestamp", 0 };
    std::unique_ptr<Platform::Text::Localization> localization;

    void SetUp() override
    {
        WriteLanguage(folder.Path(), "English", "en");
        WriteLanguage(folder.Path(), "German", "de");
        // Created here and not as a plain member because the language files have to be in the
        // folder first.
        localization = std::make_unique<Platform::Text::Localization>(folder.Path());
    }

    // Boots made in one test share the fixture's variables, so a second one sees what the first
    // stored, as after a restart. The default language is German so that it differs from the
    // English fallback.
    std::unique_ptr<GameBoot> MakeBoot(std::string systemLanguage = "German")
    {
        return std::make_unique<GameBoot>(GameBoot::Dependencies { .Frames = frames,
                                              .Localization = *localization,
                                              .RemoteSettings = remoteSettings,
                                              .Advertising = advertising,
                                              .FirstTimeOpenTimestamp = firstTimeOpen,
                                              .FirstTimeOpenTimestampNewContent = installTime },
            clock.Function(), [systemLanguage] { return systemLanguage; });
    }
};

} // namespace

TEST_F(GameBootFixture, AwakeSetsTheFrameRateAndStartsTheRemoteSettings)
{
    // Starts from another rate, so the 60 below can only come from Awake.
    frames.SetTargetFrameRate(30);
    auto boot = MakeBoot();
    boot->Awake();

    EXPECT_EQ(frames.TargetFrameRate(), 60);
    EXPECT_EQ(remoteConfig.DependencyChecks, 1);
}

TEST_F(GameBootFixture, AdvertisingIsSetUpTenFramesLater)
{
    auto boot = MakeBoot();
    boot->Awake();
    // Nine frames are one short, the tenth triggers the setup, and twenty more show that it does
    // not repeat.
    frames.RunFrames(9);
    EXPECT_EQ(advertising.Initializations, 0);
    frames.RunFrames(1);
    EXPECT_EQ(advertising.Initializations, 1);
    frames.RunFrames(20);
    EXPECT_EQ(advertising.Initializations, 1);
}

TEST_F(GameBootFixture, LanguageFollowsTheDeviceAndFallsBackToEnglish)
{
    const struct {
        std::string System;
        std::string Expected;
    } cases[] = {
        { "German", "German" }, { "", "English" }, // the device language cannot be named
        { "Klingon", "English" }, // named, but the app is not translated into it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.System);
        // Begins each case in the language that is not expected, so that Awake has to change it:
        // English before German, German before either fallback to English. Otherwise a boot that
        // did nothing could pass.
        localization->SetCurrentLanguage(c.Expected == "German" ? "English" : "German");
        auto boot = MakeBoot(c.System);
        boot->Awake();
        EXPECT_EQ(localization->CurrentLanguage(), c.Expected);
    }
}

TEST_F(GameBootFixture, FirstStartTimesAreRecordedOnceAndKeptAfterwards)
{
    auto first = MakeBoot();
    first->Awake();
    first->Start();
    const int firstStart = static_cast<int>(clock.Seconds());
    EXPECT_EQ(firstTimeOpen.CurrentValue(), firstStart);
    EXPECT_EQ(installTime.CurrentValue(), firstStart);

    // Moves the clock on by 108,000 s, so a second recording would show up as a different value.
    clock.Now += std::chrono::hours(30);
    auto later = MakeBoot();
    later->Awake();
    later->Start();
    EXPECT_EQ(firstTimeOpen.CurrentValue(), firstStart);
    EXPECT_EQ(installTime.CurrentValue(), firstStart);
}

TEST_F(GameBootFixture, OnlyTheMissingFirstStartTimeIsRecorded)
{
    installTime.SetCurrentValue(1'700'000'000); // kept from an earlier install of the content service
    // A negative value counts as missing, just like the 0 the fixture starts with. Only this
    // variable takes the clock's time; the positive one beside it is kept.
    firstTimeOpen.SetCurrentValue(-5); // not yet recorded

    auto boot = MakeBoot();
    boot->Start();

    EXPECT_EQ(firstTimeOpen.CurrentValue(), static_cast<int>(clock.Seconds()));
    EXPECT_EQ(installTime.CurrentValue(), 1'700'000'000);
}

TEST(NoAdvertisingTest, ContinuesAtOnceAndSaysSoOnce)
{
    TestSupport::LogCapture log;
    Game::Src::Ads::NoAdvertising ads;
    ads.Initialize();
    ads.Initialize();
    int continued = 0;
    // The continuation runs inside this call, so the count is 1 without a frame or a Finish step.
    // A flow waiting on an advert therefore carries on when there is none to show.
    auto wait = ads.WaitForInterstitial(true, [&] { ++continued; });

    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(ads.IsEnabled());
    EXPECT_FALSE(ads.IsPlaying());
    // Two Initialize calls and a wait together produce a single notice line.
    EXPECT_EQ(log.Count(Game::Src::Ads::NoAdvertising::NoticeLine), 1);
}
