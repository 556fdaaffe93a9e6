/*
 * Declares the dialog that asks for a yes or no before a deletion. The owner opens it, hands a
 * callback to Init and gets the answer through it, whichever button or back press produced it.
 */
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

// Asks before a work is deleted. Reports true (delete) or false (keep: cancel or the back button)
// once and stays open: the caller closes it.
class ConfirmDeleteWindow final : public UI::AnimatedWindow {
public:
    // Copied into the window, but it holds only references: the theme, the localization and both
    // events must outlive the dialog.
    struct Dependencies {
        const UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
        Analytics::AnalyticsEvent& ConfirmedAnalyticsEvent;
        Analytics::AnalyticsEvent& CanceledAnalyticsEvent;
    };

    ConfirmDeleteWindow(const UI::WindowContext& context, Dependencies dependencies);

    void Init(std::function<void(bool)> onCompleted);

    // Counts as a cancel in full, including the canceled analytics event.
    void OnBackButton() override { Answer(false); }
    std::string AnalyticsId() const override { return "confirm_delete_modal"; }

    Platform::Ui::Button& ConfirmButton() { return _parts.Confirm; }
    Platform::Ui::Button& CancelButton() { return _parts.Cancel; }

private:
    // References cannot be reseated, so Build has to deliver both buttons while the window is
    // being constructed.
    struct Parts {
        Platform::Ui::Button& Confirm;
        Platform::Ui::Button& Cancel;
    };
    static Parts Build(ConfirmDeleteWindow& window, const Dependencies& dependencies);
    void Answer(bool confirmed);

    Dependencies _dependencies;
    Parts _parts;
    std::function<void(bool)> _onCompleted;
    // Never set back to false: a window instance serves one question.
    bool _answered = false;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::UI::Windows::Modals
