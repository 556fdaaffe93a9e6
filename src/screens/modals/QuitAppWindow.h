#pragma once

#include "platform/rx/Subscription.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "services/analytics/AnalyticsEvent.h"
#include "shell/ui/navigation/AnimatedWindow.h"
#include "shell/ui/theme/Theme.h"

#include <functional>
#include <string>

namespace Game::Src::UI::Windows::Modals {

// Asked by the back button on a root screen. Quitting does not end the process: it sends the app
// to the background (QuitApp), and coming back shows the screen that was open.
class QuitAppWindow final : public UI::AnimatedWindow {
public:
    struct Dependencies {
        const UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
        Analytics::AnalyticsEvent& ConfirmClickedAnalyticsEvent;
        Analytics::AnalyticsEvent& CancelClickedAnalyticsEvent;
        // Sends the app to the background.
        std::function<void()> QuitApp;
    };

    QuitAppWindow(const UI::WindowContext& context, Dependencies dependencies);

    void Init() { }

    // Back closes the question without an event.
    void OnBackButton() override { Close(); }
    std::string AnalyticsId() const override { return "quit_app_modal"; }

    Platform::Ui::Button& ConfirmButton() { return _parts.Confirm; }
    Platform::Ui::Button& CancelButton() { return _parts.Cancel; }

private:
    struct Parts {
        Platform::Ui::Button& Confirm;
        Platform::Ui::Button& Cancel;
    };
    static Parts Build(QuitAppWindow& window, const Dependencies& dependencies);
    void Confirm();
    void Cancel();

    Dependencies _dependencies;
    Parts _parts;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::UI::Windows::Modals
