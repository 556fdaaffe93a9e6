#pragma once

#include "platform/rx/Subscription.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "services/analytics/AnalyticsEvent.h"
#include "shell/ui/navigation/AnimatedWindow.h"
#include "shell/ui/theme/Theme.h"
#include "variables/TypedVariables.h"

#include <functional>
#include <string>

namespace Game::Src::UI::Windows::Notifications {

// Asks once whether the app may send reminders. Either answer remembers that the user was asked;
// enable asks the system for the permission and closes whatever it answers. Back does nothing.
class RequestNotificationsPermissionWindow final : public UI::AnimatedWindow {
public:
    struct Dependencies {
        const UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
        Brelk::Variables::BoolVariable& WasUserPromptedForNotification; // persisted
        // The system's permission request; the callback runs with its answer.
        std::function<void(std::function<void(bool)>)> RequestNotificationPermissions;
        Analytics::AnalyticsEvent& EnableButtonPressedAnalyticsEvent;
        Analytics::AnalyticsEvent& SkipButtonPressedAnalyticsEvent;
    };

    RequestNotificationsPermissionWindow(const UI::WindowContext& context, Dependencies dependencies);

    void OnBackButton() override { }
    std::string AnalyticsId() const override { return "request_notifications_permission"; }

    Platform::Ui::Button& EnableButton() { return _parts.Enable; }
    Platform::Ui::Button& SkipButton() { return _parts.Skip; }

private:
    struct Parts {
        Platform::Ui::Button& Enable;
        Platform::Ui::Button& Skip;
    };
    static Parts Build(RequestNotificationsPermissionWindow& window, const Dependencies& dependencies);
    void Enable();
    void Skip();

    Dependencies _dependencies;
    Parts _parts;
    bool _answered = false;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::UI::Windows::Notifications
