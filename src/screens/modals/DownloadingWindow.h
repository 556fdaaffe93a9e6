#pragma once

#include "platform/rx/Subscription.h"
#include "platform/text/Localization.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "services/analytics/AnalyticsEvent.h"
#include "shell/ui/navigation/AnimatedWindow.h"
#include "shell/ui/theme/Theme.h"

#include <functional>
#include <string>

namespace Game::Src::UI::Windows::Modals {

// The progress of a picture's download before the coloring scene opens. It shows itself only
// when the download takes longer than half a second; until then it is invisible (and takes the
// presses). Cancel and the back button report through the Init callback.
class DownloadingWindow final : public UI::AnimatedWindow {
public:
    static constexpr double ShowDelaySeconds = 0.5;

    struct Dependencies {
        const UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
        Analytics::AnalyticsEvent& CancelAnalyticsEvent;
    };

    DownloadingWindow(const UI::WindowContext& context, Dependencies dependencies);
    ~DownloadingWindow() override;

    void Init(std::function<void()> onCancel);
    // progress: 0 to 1.
    void UpdateProgress(float progress);
    // Waits half a second before the animated open.
    void Open() override;
    // With its animation once shown; at once otherwise.
    void Close() override;

    void OnBackButton() override { HandleCancel(); }
    std::string AnalyticsId() const override { return "downloading_modal"; }

    // progress x 100 to the nearest whole number, halves away from zero: "43%".
    static std::string ProgressText(float progress);
    bool WasOpen() const { return _wasOpen; }
    const Platform::Ui::Label& DownloadAmountText() const { return _parts.DownloadAmountText; }
    Platform::Ui::Button& CancelButton() { return _parts.CancelButton; }

private:
    struct Parts {
        Platform::Ui::Label& DownloadAmountText;
        Platform::Ui::Button& CancelButton;
    };
    static Parts Build(DownloadingWindow& window, const Dependencies& dependencies);
    void HandleCancel();

    Dependencies _dependencies;
    Parts _parts;
    bool _wasOpen = false;
    std::function<void()> _onCancel;
    Platform::Tween::Tween _showLater;
    Platform::Rx::Subscription _cancelClicks;
};

} // namespace Game::Src::UI::Windows::Modals
