/*
 * Shows download progress in a dialog whose appearance is delayed, so that short downloads pass
 * without it. Open only poses the window and starts a timer; when that fires, the real animated
 * opening runs and _wasOpen is set. Close looks at that flag to choose between the animated and
 * the immediate way out. Cancel and back are passed on to the callback from Init.
 */
#include "screens/modals/DownloadingWindow.h"

#include "screens/modals/DialogBuilder.h"
#include "shell/ui/navigation/MenuManager.h"
#include "shell/ui/views/TextCase.h"

#include <algorithm>
#include <cmath>

namespace Game::Src::UI::Windows::Modals {

DownloadingWindow::DownloadingWindow(const UI::WindowContext& context, Dependencies dependencies)
    : AnimatedWindow("DownloadingWindow", context)
    , _dependencies(dependencies)
    , _parts(Build(*this, dependencies))
{
    _cancelClicks = _parts.CancelButton.OnClick().Subscribe([this](const Platform::Rx::Unit&) { HandleCancel(); });
}

DownloadingWindow::~DownloadingWindow()
{
    // The delayed call captures this and must not fire after the window is destroyed.
    _showLater.Kill();
}

DownloadingWindow::Parts DownloadingWindow::Build(DownloadingWindow& window, const Dependencies& dependencies)
{
    window.Transform.Stretch();
    DialogBuilder dialog(window, dependencies.Theme, dependencies.Localization);
    dialog.AddText("Downloading", DialogBuilder::TextKind::Heading);
    dialog.AddGap(dependencies.Theme.Space.Small);
    auto& amount = dialog.AddText("", DialogBuilder::TextKind::Figure);
    dialog.AddGap(dependencies.Theme.Space.Medium);
    auto& cancel = dialog.AddButton("Cancel", DialogBuilder::ButtonKind::Secondary);
    dialog.Finish();
    window.AddAnimator({ .WindowContentPanel = &dialog.Card(), .CanvasGroup = &window });
    return { amount, cancel };
}

void DownloadingWindow::Init(std::function<void()> onCancel)
{
    // The starting text has the word for completed after the percentage; the first UpdateProgress
    // replaces the whole text with the bare percentage.
    _onCancel = std::move(onCancel);
    _parts.DownloadAmountText.Text
        = "0% " + Game::Src::UI::Common::ToUpperText(_dependencies.Localization.Translate("completed"));
}

std::string DownloadingWindow::ProgressText(float progress)
{
    // Reports outside 0..1 (or not a number) would print nonsense; they show the nearest end.
    const float clamped = std::isnan(progress) ? 0.f : std::clamp(progress, 0.f, 1.f);
    // NaN is sorted out beforehand because clamp would hand it back unchanged and lround has no
    // defined result for it. A progress of 0.426 gives "43%", 1.2 gives "100%" and -0.5 gives
    // "0%".
    return std::to_string(std::lround(clamped * 100.f)) + "%";
}

void DownloadingWindow::UpdateProgress(float progress)
{
    _parts.DownloadAmountText.Text = ProgressText(progress);
}

void DownloadingWindow::Open()
{
    // The start of the Up opening: the card above its place, the window clear but taking the
    // presses, so nothing under it reacts while the download may still be short.
    if (auto* animator = Animator())
        animator->SetOpeningPose(UI::WindowAnimator::AnimationType::Up);
    // Calling Open again during the wait starts the delay afresh instead of leaving two timers
    // running.
    _showLater.Kill();
    _showLater = Context().Tweens.DelayedCall(ShowDelaySeconds, [this] {
        _wasOpen = true;
        AnimatedWindow::Open();
    });
}

void DownloadingWindow::Close()
{
    // Comes first, since a timer still pending would open the window after it was closed.
    _showLater.Kill();
    if (_wasOpen) {
        AnimatedWindow::Close();
        return;
    }
    // The window was never shown, so there is nothing to animate and the menu removes it directly.
    Context().Menu.CloseWindow(this);
}

// Only reports: the window stays open until someone calls Close.
void DownloadingWindow::HandleCancel()
{
    _dependencies.CancelAnalyticsEvent.Publish(*this);
    if (_onCancel)
        _onCancel();
}

} // namespace Game::Src::UI::Windows::Modals
