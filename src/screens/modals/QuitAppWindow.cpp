/*
 * Asks for confirmation before the app is left. Build creates the dialog during construction, and
 * the two buttons lead to Confirm and Cancel. Each publishes its own analytics event and closes
 * the window, but only Confirm goes on to call QuitApp.
 */
#include "screens/modals/QuitAppWindow.h"

#include "screens/modals/DialogBuilder.h"

namespace Game::Src::UI::Windows::Modals {

QuitAppWindow::QuitAppWindow(const UI::WindowContext& context, Dependencies dependencies)
    : AnimatedWindow("QuitAppWindow", context)
    , _dependencies(std::move(dependencies))
    , _parts(Build(*this, _dependencies))
{
    using Platform::Rx::Unit;
    _subscriptions += _parts.Confirm.OnClick().Subscribe([this](const Unit&) { Confirm(); });
    _subscriptions += _parts.Cancel.OnClick().Subscribe([this](const Unit&) { Cancel(); });
}

QuitAppWindow::Parts QuitAppWindow::Build(QuitAppWindow& window, const Dependencies& dependencies)
{
    window.Transform.Stretch();
    const auto& space = dependencies.Theme.Space;
    DialogBuilder dialog(window, dependencies.Theme, dependencies.Localization);
    dialog.AddGap(space.Medium);
    dialog.AddText("Quit_question", DialogBuilder::TextKind::Heading, 1);
    dialog.AddGap(space.Medium);
    auto& cancel = dialog.AddButton("Keep_coloring", DialogBuilder::ButtonKind::Primary);
    auto& confirm = dialog.AddButton("Quit", DialogBuilder::ButtonKind::Secondary);
    dialog.Finish();
    window.AddAnimator({ .WindowContentPanel = &dialog.Card(), .CanvasGroup = &window });
    // The order follows the fields of Parts, not the order on screen. Both are Button references,
    // so swapping them would still compile and would make "Keep_coloring" quit.
    return { confirm, cancel };
}

void QuitAppWindow::Confirm()
{
    // Acts once: a double tap must not send the app back twice.
    if (IsClosing())
        return;
    _dependencies.ConfirmClickedAnalyticsEvent.Publish(*this);
    // The window is closed before QuitApp runs, so the question is already on its way out when the
    // app leaves the screen. With an empty QuitApp, confirming just closes the dialog.
    Close();
    if (_dependencies.QuitApp)
        _dependencies.QuitApp();
}

void QuitAppWindow::Cancel()
{
    if (IsClosing())
        return;
    _dependencies.CancelClickedAnalyticsEvent.Publish(*this);
    Close();
}

} // namespace Game::Src::UI::Windows::Modals
