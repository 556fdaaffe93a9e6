#pragma once

#include "platform/rx/Subscription.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/LinkText.h"
#include "shell/ui/navigation/AnimatedWindow.h"
#include "shell/ui/theme/Theme.h"
#include "variables/TypedVariables.h"

#include <functional>
#include <string>

namespace Game::Src::UI::Windows::TermsAndConditions {

// The first-run terms: a text whose "terms" and "privacy" links open the two web pages, and a
// continue button that accepts them for good. Back does nothing: the terms must be accepted.
class PrivacyPolicyWindow final : public UI::AnimatedWindow {
public:
    struct Dependencies {
        const UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
        Platform::Text::FontLibrary& Fonts;
        Brelk::Variables::BoolVariable& TermsAccepted; // persisted
        // Opens a link by its id ("terms", "privacy") in the browser.
        std::function<void(const std::string&)> OpenLink;
    };

    PrivacyPolicyWindow(const UI::WindowContext& context, Dependencies dependencies);

    void OnBackButton() override { }
    std::string AnalyticsId() const override { return "privacy_policy_window"; }

    Platform::Ui::Button& ContinueButton() { return _parts.Continue; }
    Platform::Ui::LinkText& Text() { return _parts.Text; }

private:
    struct Parts {
        Platform::Ui::Button& Continue;
        Platform::Ui::LinkText& Text;
    };
    static Parts Build(PrivacyPolicyWindow& window, const Dependencies& dependencies);

    Dependencies _dependencies;
    Parts _parts;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::UI::Windows::TermsAndConditions
