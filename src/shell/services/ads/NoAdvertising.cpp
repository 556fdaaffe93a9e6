/*
 * Stands in for an ad network: the notice is logged once, and continuations run before
 * WaitForInterstitial returns its empty subscription.
 */
#include "shell/services/ads/NoAdvertising.h"

#include "platform/core/Log.h"

namespace Game::Src::Ads {

void NoAdvertising::Initialize()
{
    if (_noticeLogged)
        return;
    _noticeLogged = true;
    Platform::Core::Log::Info(NoticeLine);
}

Platform::Rx::Subscription NoAdvertising::WaitForInterstitial(bool, std::function<void()> continuation)
{
    if (continuation)
        continuation();
    return {};
}

} // namespace Game::Src::Ads
