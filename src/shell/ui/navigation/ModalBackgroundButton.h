#pragma once

#include "platform/rx/Subscription.h"
#include "platform/ui/IClickable.h"
#include "platform/ui/View.h"

namespace Game::Src::UI {

// The full-screen background of a dialog: a click on it closes the dialog it belongs to.
class ModalBackgroundButton {
public:
    enum class CloseOnBackground { Yes, No };

    // owner: the view the dialog (an AnimatedWindow) is looked up on.
    ModalBackgroundButton(Platform::Ui::View& owner, Platform::Ui::IClickable& button,
        CloseOnBackground closeOnBackgroundButton = CloseOnBackground::Yes);

    // Looks up the dialog and follows the button's clicks.
    void Start();

private:
    Platform::Ui::ViewRef _owner;
    Platform::Ui::IClickable& _button;
    bool _closeOnBackgroundButton;
    Platform::Rx::Subscription _clicks;
};

} // namespace Game::Src::UI
