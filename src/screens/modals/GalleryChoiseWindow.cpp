/*
 * Offers the actions for one work and reports the chosen one through the Init callback. Continue,
 * Share and Delete go through Answer, which accepts a single choice and leaves closing to the
 * caller. Cancel takes another path: it closes the window itself and the callback hears nothing.
 */
#include "screens/modals/GalleryChoiseWindow.h"

#include "screens/modals/DialogBuilder.h"

namespace Game::Src::UI::Windows::Modals {

GalleryChoiseWindow::GalleryChoiseWindow(const UI::WindowContext& context, Dependencies dependencies)
    : AnimatedWindow("GalleryChoiseWindow", context)
    , _buttons(Build(*this, dependencies))
{
    using Platform::Rx::Unit;
    _subscriptions += _buttons.Continue.OnClick().Subscribe([this](const Unit&) { Answer(Result::Continue); });
    // Share is a pointer, unlike the other buttons, because Build leaves it null when the entry is
    // not to be shown.
    if (_buttons.Share)
        _subscriptions += _buttons.Share->OnClick().Subscribe([this](const Unit&) { Answer(Result::Share); });
    _subscriptions += _buttons.Delete.OnClick().Subscribe([this](const Unit&) { Answer(Result::Delete); });
    _subscriptions += _buttons.Cancel.OnClick().Subscribe([this](const Unit&) { Close(); });
}

// Runs while _buttons is being initialized, so it works only on its arguments. The order of the
// calls is the order in the column, apart from the close button, which sits in the card's corner
// and takes no room.
GalleryChoiseWindow::Buttons GalleryChoiseWindow::Build(GalleryChoiseWindow& window, const Dependencies& dependencies)
{
    window.Transform.Stretch();
    const auto& space = dependencies.Theme.Space;
    DialogBuilder dialog(window, dependencies.Theme, dependencies.Localization);
    auto& cancel = dialog.AddCornerIconButton("close");
    dialog.AddGap(space.Medium);
    dialog.AddText("Gallery_question", DialogBuilder::TextKind::Heading, 1);
    dialog.AddGap(space.Medium);
    auto& continueButton = dialog.AddButton("Continue", DialogBuilder::ButtonKind::Primary);
    Platform::Ui::Button* share = nullptr;
    if (dependencies.Share == ShareEntry::Shown)
        share = &dialog.AddButton("Share", DialogBuilder::ButtonKind::Secondary);
    // Follows another button whether or not Share is present, so the builder puts its small gap
    // above it in both cases.
    auto& deleteButton = dialog.AddButton("Delete", DialogBuilder::ButtonKind::Secondary);
    dialog.Finish();
    window.AddAnimator({ .WindowContentPanel = &dialog.Card(), .CanvasGroup = &window });
    return { continueButton, share, deleteButton, cancel };
}

void GalleryChoiseWindow::Init(std::function<void(Result)> onCompleted)
{
    _onCompleted = std::move(onCompleted);
}

void GalleryChoiseWindow::Answer(Result result)
{
    // A second tap before the caller closes the dialog must not act twice.
    if (_answered || IsClosing())
        return;
    // Set before the callback, which may close this window or lead to another press while it runs.
    // It is never reset, so a new choice needs a new window.
    _answered = true;
    if (_onCompleted)
        _onCompleted(result);
}

} // namespace Game::Src::UI::Windows::Modals
