#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Subscription.h"

#include <functional>
#include <vector>

namespace Game::Src::UI::Common {

// Routes the hardware back button (Escape, the Android back key) to the newest registered
// handler. The menu manager's handler sits at the bottom for the whole run; bottom sheets push
// their hide operation while shown. One per app. Main thread only.
class HwButtonManager {
public:
    // backButton: one value per press, delivered once per frame by the event pump.
    explicit HwButtonManager(Platform::Rx::Observable<Platform::Rx::Unit> backButton);
    HwButtonManager(const HwButtonManager&) = delete;
    HwButtonManager& operator=(const HwButtonManager&) = delete;

    void PushCallback(std::function<void()> callback);
    // Refused (logged) when it would leave the stack empty: the bottom callback stays.
    void PopCallback();
    int CallbacksCount() const { return static_cast<int>(_callbacksStack.size()); }

private:
    void OnBackButton();

    std::vector<std::function<void()>> _callbacksStack;
    Platform::Rx::Subscription _backButton;
};

} // namespace Game::Src::UI::Common
