/*
 * Builds the delete question with DialogBuilder and passes the user's choice to the callback given
 * to Init. Both buttons and the back button end in Answer, which lets one answer through,
 * publishes the matching analytics event and then calls back. Init has to come before the first
 * press, since an answer without a callback is used up unheard.
 */
#include "screens/modals/ConfirmDeleteWindow.h"

#include "screens/modals/DialogBuilder.h"

namespace Game::Src::UI::Windows::Modals {

ConfirmDeleteWindow::ConfirmDeleteWindow(const UI::WindowContext& context, Dependencies dependencies)
    : AnimatedWindow("ConfirmDeleteWindow", context)
    , _dependencies(dependencies)
    , _parts(Build(*this, dependencies))
{
    using Platform::Rx::Unit;
    _subscriptions += _parts.Confirm.OnClick().Subscribe([this](const Unit&) { Answer(true); });
    _subscriptions += _parts.Cancel.OnClick().Subscribe([this](const Unit&) { Answer(false); });
}

// Static because it runs in the initializer list, before _parts exists. The builder is a local
// helper; the buttons returned by reference are children of the window's card and outlive it.
ConfirmDeleteWindow::Parts ConfirmDeleteWindow::Build(ConfirmDeleteWindow& window, const Dependencies& dependencies)
{
    window.Transform.Stretch();
    const auto& space = dependencies.Theme.Space;
    DialogBuilder dialog(window, dependencies.Theme, dependencies.Localization);
    dialog.AddGap(space.Medium);
    dialog.AddText("Delete_question", DialogBuilder::TextKind::Heading, 1);
    dialog.AddText("Delete_explanation", DialogBuilder::TextKind::Body, 2);
    dialog.AddGap(space.Medium);
    auto& confirm = dialog.AddButton("Delete", DialogBuilder::ButtonKind::Primary);
    // Replaces the fill that the Primary kind has just set, so it must follow AddButton.
    confirm.Color = dependencies.Theme.Color.Accent;
    auto& cancel = dialog.AddButton("Cancel", DialogBuilder::ButtonKind::Secondary);
    dialog.Finish();
    window.AddAnimator({ .WindowContentPanel = &dialog.Card(), .CanvasGroup = &window });
    return { confirm, cancel };
}

void ConfirmDeleteWindow::Init(std::function<void(bool)> onCompleted)
{
    _onCompleted = std::move(onCompleted);
}

void ConfirmDeleteWindow::Answer(bool confirmed)
{
    // A double tap on Delete must not delete twice.
    if (_answered || IsClosing())
        return;
    // Set before the callback runs, so a press or back event raised from inside it finds the
    // question already answered.
    _answered = true;
    (confirmed ? _dependencies.ConfirmedAnalyticsEvent : _dependencies.CanceledAnalyticsEvent).Publish(*this);
    if (_onCompleted)
        _onCompleted(confirmed);
}

} // namespace Game::Src::UI::Windows::Modals
