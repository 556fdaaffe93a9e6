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

// Asks whether the user would rate the app. Reports true (rate) or false (not now, or the back
// button) once and stays open: the caller closes it.
class ReviewWindow final : public UI::AnimatedWindow {
public:
    struct Dependencies {
        const UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
        Analytics::AnalyticsEvent& ReviewButtonClickedAnalyticsEvent;
        Analytics::AnalyticsEvent& CancelButtonClickedAnalyticsEvent;
    };

    ReviewWindow(const UI::WindowContext& context, Dependencies dependencies);

    void Init(std::function<void(bool)> onCompleted) { _onCompleted = std::move(onCompleted); }

    void OnBackButton() override { Answer(false); }
    std::string AnalyticsId() const override { return "review_app_modal"; }

    Platform::Ui::Button& ConfirmButton() { return _parts.Confirm; }
    Platform::Ui::Button& CancelButton() { return _parts.Cancel; }

private:
    struct Parts {
        Platform::Ui::Button& Confirm;
        Platform::Ui::Button& Cancel;
    };
    static Parts Build(ReviewWindow& window, const Dependencies& dependencies);
    void Answer(bool rate);

    Dependencies _dependencies;
    Parts _parts;
    std::function<void(bool)> _onCompleted;
    bool _answered = false;
    Platform::Rx::DisposableBag _subscriptions;
};

// Thanks the user after the store page opened; its button and the back button close it.
class ThankYouForReviewWindow final : public UI::AnimatedWindow {
public:
    struct Dependencies {
        const UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
        Analytics::AnalyticsEvent& ContinueButtonClicked;
    };

    ThankYouForReviewWindow(const UI::WindowContext& context, Dependencies dependencies);

    void OnBackButton() override { HandleClose(); }
    std::string AnalyticsId() const override { return "thank_you_for_review_modal"; }
    Platform::Ui::Button& ConfirmButton() { return _confirm; }

private:
    void HandleClose();

    Dependencies _dependencies;
    Platform::Ui::Button& _confirm;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::UI::Windows::Modals
