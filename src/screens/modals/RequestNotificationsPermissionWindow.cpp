/*
 * Asks the user about notifications and starts the system's request if they agree. Build creates
 * the dialog during construction, and the buttons lead to Enable and Skip, which share _answered
 * so that just one of them takes effect. Skip closes the window itself, while Enable leaves that
 * to the callback of the permission request.
 */
#include "screens/modals/RequestNotificationsPermissionWindow.h"

#include "platform/text/FontLibrary.h"
#include "screens/modals/DialogBuilder.h"

namespace Game::Src::UI::Windows::Notifications {

using Modals::DialogBuilder;

RequestNotificationsPermissionWindow::RequestNotificationsPermissionWindow(
    const UI::WindowContext& context, Dependencies dependencies)
    : AnimatedWindow("RequestNotificationsPermissionWindow", context)
    , _dependencies(std::move(dependencies))
    , _parts(Build(*this, _dependencies))
{
    using Platform::Rx::Unit;
    _subscriptions += _parts.Enable.OnClick().Subscribe([this](const Unit&) { Enable(); });
    _subscriptions += _parts.Skip.OnClick().Subscribe([this](const Unit&) { Skip(); });
}

RequestNotificationsPermissionWindow::Parts RequestNotificationsPermissionWindow::Build(
    RequestNotificationsPermissionWindow& window, const Dependencies& dependencies)
{
    window.Transform.Stretch();
    DialogBuilder dialog(window, dependencies.Theme, dependencies.Localization);
    dialog.AddGap(dependencies.Theme.Space.Medium);
    dialog.AddIcon("notifications_active", dependencies.Theme.Type.Icon * 2, dependencies.Theme.Color.Primary);
    dialog.AddText("Notifications_question", DialogBuilder::TextKind::Heading, 2);
    dialog.AddGap(dependencies.Theme.Space.Medium);
    auto& enable = dialog.AddButton("Enable", DialogBuilder::ButtonKind::Primary);
    auto& skip = dialog.AddButton("Skip", DialogBuilder::ButtonKind::Secondary);
    dialog.Finish();
    window.AddAnimator({ .WindowContentPanel = &dialog.Card(), .CanvasGroup = &window });
    return { enable, skip };
}

void RequestNotificationsPermissionWindow::Enable()
{
    // IsClosing alone is not enough here: the window stays open while the system's request is
    // pending, and _answered blocks further taps on either button during that time.
    if (_answered || IsClosing())
        return;
    _answered = true;
    _dependencies.WasUserPromptedForNotification.SetCurrentValue(true);
    // The callback holds a handle instead of `this`, because the answer may come much later. If
    // the handle no longer yields a window by then, the answer is dropped.
    auto self = Handle();
    if (_dependencies.RequestNotificationPermissions)
        _dependencies.RequestNotificationPermissions([self](bool) {
            // The cast relies on the handle having been taken from this very window. The granted
            // or denied value is ignored, as both close the dialog.
            if (auto* window = static_cast<RequestNotificationsPermissionWindow*>(self.Get()))
                window->Close();
        });
    // Records the press on the button, not the outcome of the request.
    _dependencies.EnableButtonPressedAnalyticsEvent.Publish(*this);
}

void RequestNotificationsPermissionWindow::Skip()
{
    if (_answered || IsClosing())
        return;
    _answered = true;
    _dependencies.WasUserPromptedForNotification.SetCurrentValue(true);
    _dependencies.SkipButtonPressedAnalyticsEvent.Publish(*this);
    Close();
}

} // namespace Game::Src::UI::Windows::Notifications
