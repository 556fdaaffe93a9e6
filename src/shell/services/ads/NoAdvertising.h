#pragma once

#include "shell/services/ads/IAdvertisingService.h"

namespace Game::Src::Ads {

// The desktop has no ad network: nothing is shown and every wait ends at once.
class NoAdvertising final : public IAdvertisingService {
public:
    static constexpr const char* NoticeLine = "Advertising - the desktop shows no advertisements";

    // Says once in the log that no advertisements will show.
    void Initialize() override;
    bool IsEnabled() const override { return false; }
    bool IsPlaying() const override { return false; }
    Platform::Rx::Subscription WaitForInterstitial(bool showAd, std::function<void()> continuation) override;

private:
    bool _noticeLogged = false;
};

} // namespace Game::Src::Ads
