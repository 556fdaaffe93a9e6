/*
 * Runs the menu scene's start-up in two steps: Awake sets the frame rate and language, schedules
 * advertising and starts remote settings, and Start stamps the two first-start times. The clock
 * and the language source come in as functions, so both can be replaced.
 */
#include "shell/services/GameBoot.h"

#include "shell/common/Helpers.h"

namespace Game::Src {

GameBoot::GameBoot(Dependencies dependencies, Services::UtcClock clock, LanguageSource systemLanguage)
    : _dependencies(dependencies)
    , _clock(std::move(clock))
    , _systemLanguage(std::move(systemLanguage))
{
}

void GameBoot::Awake()
{
    _dependencies.Frames.SetTargetFrameRate(TargetFrameRate);
    std::string language = _systemLanguage ? _systemLanguage() : std::string();
    _dependencies.Localization.SetCurrentLanguage(language.empty() ? FallbackLanguage : language);
    _advertisingSetUp = Platform::Rx::StartRoutine(_dependencies.Frames, SetUpAdvertisingLater());
    _dependencies.RemoteSettings.Initialize();
}

void GameBoot::Start()
{
    RecordOnce(_dependencies.FirstTimeOpenTimestamp);
    RecordOnce(_dependencies.FirstTimeOpenTimestampNewContent);
}

Platform::Rx::Routine GameBoot::SetUpAdvertisingLater()
{
    co_await Platform::Rx::WaitFrames(AdvertisingSetUpDelayFrames);
    _dependencies.Advertising.Initialize();
}

void GameBoot::RecordOnce(Brelk::Variables::Variable<int>& timestamp) const
{
    // A value above zero counts as recorded, so later starts leave it alone; each stamp is checked
    // separately.
    if (timestamp.CurrentValue() > 0)
        return;
    timestamp.SetCurrentValue(Common::Helpers::TimestampInSeconds(_clock()));
}

} // namespace Game::Src
