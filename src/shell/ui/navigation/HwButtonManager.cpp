/*
 * Keeps a stack of back-button handlers and, on a press, runs the one pushed last; those below it
 * get the button again only when it is popped.
 */
#include "shell/ui/navigation/HwButtonManager.h"

#include "platform/core/Log.h"

namespace Game::Src::UI::Common {

using Platform::Core::Log::Error;

HwButtonManager::HwButtonManager(Platform::Rx::Observable<Platform::Rx::Unit> backButton)
{
    _backButton = backButton.Subscribe([this](const Platform::Rx::Unit&) { OnBackButton(); });
}

void HwButtonManager::PushCallback(std::function<void()> callback)
{
    _callbacksStack.push_back(std::move(callback));
}

void HwButtonManager::PopCallback()
{
    // With two handlers on the stack the first pop leaves one and the second is refused, so the
    // handler pushed first stays.
    if (_callbacksStack.size() <= 1) {
        Error("Cannot pop callback, only 1 or 0 callbacks on stack");
        return;
    }
    _callbacksStack.pop_back();
}

void HwButtonManager::OnBackButton()
{
    if (_callbacksStack.empty())
        return;
    // A copy: the callback may push or pop callbacks while it runs.
    auto callback = _callbacksStack.back();
    if (!callback) {
        Error("<color=#BA55D3>HWButton</color> - Callback on the stack was null, this should not happen");
        return;
    }
    callback();
}

} // namespace Game::Src::UI::Common
