/*
 * Connects clicks on a background button to the Close of the AnimatedWindow found on the owner
 * view; nothing is connected until Start runs.
 */
#include "shell/ui/navigation/ModalBackgroundButton.h"

#include "platform/core/Log.h"
#include "shell/ui/navigation/AnimatedWindow.h"

namespace Game::Src::UI {

ModalBackgroundButton::ModalBackgroundButton(
    Platform::Ui::View& owner, Platform::Ui::IClickable& button, CloseOnBackground closeOnBackgroundButton)
    : _owner(owner.Ref())
    , _button(button)
    , _closeOnBackgroundButton(closeOnBackgroundButton == CloseOnBackground::Yes)
{
}

void ModalBackgroundButton::Start()
{
    auto* owner = _owner.Get();
    if (!_closeOnBackgroundButton || !owner)
        return;
    auto* window = dynamic_cast<AnimatedWindow*>(owner);
    if (!window) {
        Platform::Core::Log::Warning(
            "Modal - Missing modal window component on game object with button that should close it \"" + owner->Name()
            + "\"");
        return;
    }
    // The handler keeps a handle, not the pointer, so a click after the dialog is gone finds null
    // and does nothing. The static_cast holds because the handle was taken from an AnimatedWindow.
    _clicks = _button.OnClick().Subscribe([handle = window->Handle()](const Platform::Rx::Unit&) {
        if (auto* dialog = static_cast<AnimatedWindow*>(handle.Get()))
            dialog->Close();
    });
}

} // namespace Game::Src::UI
