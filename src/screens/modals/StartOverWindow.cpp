/*
 * Offers to continue a picture or start it over. Build creates the dialog during construction, and
 * the two choices go through Answer, each with its own event and result. Answer reports to the
 * callback from Init and leaves the window open, whereas HandleClose, used by the corner button
 * and back, publishes the cancel event and closes the window without calling the callback.
 */
#include "screens/modals/StartOverWindow.h"

#include "screens/modals/DialogBuilder.h"

namespace Game::Src::UI::Windows::Modals {

StartOverWindow::StartOverWindow(const UI::WindowContext& context, Dependencies dependencies)
    : AnimatedWindow("StartOverWindow", context)
    , _dependencies(dependencies)
    , _buttons(Build(*this, dependencies))
{
    _subscriptions += _buttons.Continue.OnClick().Subscribe(
        [this](const Platform::Rx::Unit&) { Answer(_dependencies.ContinueAnalyticsEvent, Result::Continue); });
    _subscriptions += _buttons.StartOver.OnClick().Subscribe(
        [this](const Platform::Rx::Unit&) { Answer(_dependencies.StartOverAnalyticsEvent, Result::StartOver); });
    _subscriptions += _buttons.Close.OnClick().Subscribe([this](const Platform::Rx::Unit&) { HandleClose(); });
}

StartOverWindow::Buttons StartOverWindow::Build(StartOverWindow& window, const Dependencies& dependencies)
{
    window.Transform.Stretch();
    const auto& space = dependencies.Theme.Space;
    DialogBuilder dialog(window, dependencies.Theme, dependencies.Localization);
    auto& close = dialog.AddCornerIconButton("close");
    dialog.AddGap(space.Medium);
    dialog.AddText("Start_over_question", DialogBuilder::TextKind::Heading, 2);
    dialog.AddGap(space.Medium);
    auto& continueButton = dialog.AddButton("Continue", DialogBuilder::ButtonKind::Primary);
    auto& startOver = dialog.AddButton("Start_over", DialogBuilder::ButtonKind::Secondary);
    dialog.Finish();
    window.AddAnimator({ .WindowContentPanel = &dialog.Card(), .CanvasGroup = &window });
    // Follows the field order of Buttons, although the corner button is created first. All three
    // are Button references, so a mix-up would compile and connect the wrong answers.
    return { continueButton, startOver, close };
}

void StartOverWindow::Init(std::function<void(Result)> onCompleted)
{
    _onCompleted = std::move(onCompleted);
}

void StartOverWindow::Answer(Analytics::AnalyticsEvent& analyticsEvent, Result result)
{
    // A second tap before the caller closes the dialog must not open the picture twice.
    if (_answered || IsClosing())
        return;
    // Set before publishing and calling back, so a tap that arrives during either is ignored.
    _answered = true;
    analyticsEvent.Publish(*this);
    if (_onCompleted)
        _onCompleted(result);
}

void StartOverWindow::HandleClose()
{
    // Once an answer was given, the corner button and back do nothing: a cancel event after a
    // reported choice would contradict it, and closing is up to the caller.
    if (_answered || IsClosing())
        return;
    _dependencies.CancelAnalyticsEvent.Publish(*this);
    Close();
}

} // namespace Game::Src::UI::Windows::Modals
