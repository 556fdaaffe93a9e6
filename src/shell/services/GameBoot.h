#pragma once

#include "content/services/UtcClock.h"
#include "platform/core/FrameLoop.h"
#include "platform/rx/Routine.h"
#include "platform/text/Localization.h"
#include "shell/services/ads/IAdvertisingService.h"
#include "variables/Variable.h"
#include "variables/remote/RemoteSettingsInit.h"

#include <functional>
#include <string>

namespace Game::Src {

// The menu scene's start-up object: frame rate, app language, remote settings, advertising, and
// the first-start times of the install.
class GameBoot {
public:
    static constexpr int TargetFrameRate = 60;
    static constexpr int AdvertisingSetUpDelayFrames = 10;
    static constexpr const char* FallbackLanguage = "English";

    // The device language's English name; empty when it cannot be named.
    using LanguageSource = std::function<std::string()>;

    struct Dependencies {
        Platform::Core::FrameLoop& Frames;
        Platform::Text::Localization& Localization;
        ::Variables::Source::Utils::RemoteSettingsInit& RemoteSettings;
        Ads::IAdvertisingService& Advertising;
        Brelk::Variables::Variable<int>& FirstTimeOpenTimestamp;
        // The install time the content service unlocks new pictures from.
        Brelk::Variables::Variable<int>& FirstTimeOpenTimestampNewContent;
    };

    explicit GameBoot(Dependencies dependencies, Services::UtcClock clock = Services::SystemUtcClock(),
        LanguageSource systemLanguage = &Platform::Text::Localization::SystemLanguage);
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    // When the boot object is created: frame rate, language, advertising set-up some frames
    // later, the remote settings bootstrap.
    void Awake();
    // After creation, before the first frame update: records the first-start times once.
    void Start();

private:
    Platform::Rx::Routine SetUpAdvertisingLater();
    void RecordOnce(Brelk::Variables::Variable<int>& timestamp) const;

    Dependencies _dependencies;
    Services::UtcClock _clock;
    LanguageSource _systemLanguage;
    Platform::Rx::RoutineHandle _advertisingSetUp;
};

} // namespace Game::Src
