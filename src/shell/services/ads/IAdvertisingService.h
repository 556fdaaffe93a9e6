#pragma once

#include "platform/rx/Subscription.h"

#include <functional>

namespace Game::Src::Ads {

// What the start and close flows need of advertising: whether it runs, and a way to wait for an
// interstitial to close before going on.
class IAdvertisingService {
public:
    virtual ~IAdvertisingService() = default;

    // Sets the ad network up; boot calls it once, a few frames after start.
    virtual void Initialize() = 0;
    virtual bool IsEnabled() const = 0;
    // True while an interstitial covers the screen.
    virtual bool IsPlaying() const = 0;
    // Shows an interstitial first when showAd is true and one is due, then runs continuation on the
    // main thread once the screen is free (at once when nothing shows). Disposing the subscription
    // before then drops the continuation.
    virtual Platform::Rx::Subscription WaitForInterstitial(bool showAd, std::function<void()> continuation) = 0;
};

} // namespace Game::Src::Ads
