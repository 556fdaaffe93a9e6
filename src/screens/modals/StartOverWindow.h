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

// Asks whether to continue the latest work on a picture or to start it over. Reports the answer
// and stays open: the caller closes it. The close button and the back button cancel.
class StartOverWindow final : public UI::AnimatedWindow {
public:
    enum class Result { Continue = 0, StartOver = 1 };

    struct Dependencies {
        const UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
        Analytics::AnalyticsEvent& StartOverAnalyticsEvent;
        Analytics::AnalyticsEvent& ContinueAnalyticsEvent;
        Analytics::AnalyticsEvent& CancelAnalyticsEvent;
    };

    StartOverWindow(const UI::WindowContext& context, Dependencies dependencies);

    // The first answer is reported; later taps before the caller closes the dialog are ignored.
    void Init(std::function<void(Result)> onCompleted);

    void OnBackButton() override { HandleClose(); }
    std::string AnalyticsId() const override { return "start_over_modal"; }

    struct Buttons {
        Platform::Ui::Button& Continue;
        Platform::Ui::Button& StartOver;
        Platform::Ui::Button& Close;
    };
    const Buttons& DialogButtons() const { return _buttons; }

private:
    static Buttons Build(StartOverWindow& window, const Dependencies& dependencies);
    void Answer(Analytics::AnalyticsEvent& analyticsEvent, Result result);
    void HandleClose();

    Dependencies _dependencies;
    Buttons _buttons;
    std::function<void(Result)> _onCompleted;
    bool _answered = false;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::UI::Windows::Modals
