/*
 * Holds the rating question and the thank-you dialog. In ReviewWindow both buttons and back go
 * through Answer, which publishes the matching event and passes the choice to the callback set by
 * Init, without closing the window. ThankYouForReviewWindow has no callback: its button and back
 * go through HandleClose, which publishes one event and closes it.
 */
#include "screens/modals/ReviewWindow.h"

#include "platform/text/FontLibrary.h"
#include "screens/modals/DialogBuilder.h"

namespace Game::Src::UI::Windows::Modals {

namespace {

// A row of gold stars above the question.
void AddStars(DialogBuilder& dialog, const UI::Theme& theme)
{
    auto& stars = dialog.AddIcon("star", theme.Type.Icon * 1.5f, { 1.0f, 0.792f, 0.157f, 1 });
    // By codepoint: names written together would form other ligatures ("stars").
    const std::string star = Platform::Text::IconGlyph(U'\uE838');
    // Replaces the single glyph set by AddIcon with five of them, which is why the wrapping mode
    // is changed as well: the row has to stay on one line.
    stars.Text = star + star + star + star + star;
    stars.Style.Wrap = Platform::Text::Overflow::Overflow;
}

} // namespace

// The dependencies are copied here, not moved, so the parameter is still valid when it is passed
// to Build.
ReviewWindow::ReviewWindow(const UI::WindowContext& context, Dependencies dependencies)
    : AnimatedWindow("ReviewWindow", context)
    , _dependencies(dependencies)
    , _parts(Build(*this, dependencies))
{
    using Platform::Rx::Unit;
    _subscriptions += _parts.Confirm.OnClick().Subscribe([this](const Unit&) { Answer(true); });
    _subscriptions += _parts.Cancel.OnClick().Subscribe([this](const Unit&) { Answer(false); });
}

ReviewWindow::Parts ReviewWindow::Build(ReviewWindow& window, const Dependencies& dependencies)
{
    window.Transform.Stretch();
    DialogBuilder dialog(window, dependencies.Theme, dependencies.Localization);
    dialog.AddGap(dependencies.Theme.Space.Medium);
    AddStars(dialog, dependencies.Theme);
    dialog.AddText("Review_question", DialogBuilder::TextKind::Heading, 2);
    dialog.AddGap(dependencies.Theme.Space.Medium);
    auto& confirm = dialog.AddButton("RATE NOW", DialogBuilder::ButtonKind::Primary);
    auto& cancel = dialog.AddButton("Not_now", DialogBuilder::ButtonKind::Secondary);
    dialog.Finish();
    window.AddAnimator({ .WindowContentPanel = &dialog.Card(), .CanvasGroup = &window });
    return { confirm, cancel };
}

void ReviewWindow::Answer(bool rate)
{
    // Acts once: a double tap must not open the store twice.
    if (_answered || IsClosing())
        return;
    // Set before the event and the callback, so that an answer arriving while they run is ignored.
    // Since the window stays open, this flag also turns off back: after the first answer only the
    // caller can close the dialog.
    _answered = true;
    (rate ? _dependencies.ReviewButtonClickedAnalyticsEvent : _dependencies.CancelButtonClickedAnalyticsEvent)
        .Publish(*this);
    // Without a callback from Init the answer is still published and still counts as given.
    if (_onCompleted)
        _onCompleted(rate);
}

// _confirm is a reference and must be bound in the initializer list, so the whole dialog is built
// in a lambda that is called on the spot and returns the button.
ThankYouForReviewWindow::ThankYouForReviewWindow(const UI::WindowContext& context, Dependencies dependencies)
    : AnimatedWindow("ThankYouForReviewWindow", context)
    , _dependencies(dependencies)
    , _confirm([&]() -> Platform::Ui::Button& {
        Transform.Stretch();
        DialogBuilder dialog(*this, dependencies.Theme, dependencies.Localization);
        dialog.AddGap(dependencies.Theme.Space.Medium);
        dialog.AddIcon("favorite", dependencies.Theme.Type.Icon * 2, dependencies.Theme.Color.Accent);
        dialog.AddText("Thank_you_for_review", DialogBuilder::TextKind::Heading, 2);
        dialog.AddGap(dependencies.Theme.Space.Medium);
        auto& confirm = dialog.AddButton("Continue", DialogBuilder::ButtonKind::Primary);
        dialog.Finish();
        AddAnimator({ .WindowContentPanel = &dialog.Card(), .CanvasGroup = this });
        return confirm;
    }())
{
    _subscriptions += _confirm.OnClick().Subscribe([this](const Platform::Rx::Unit&) { HandleClose(); });
}

void ThankYouForReviewWindow::HandleClose()
{
    // Button and back share this check, so pressing one after the other does not publish the event
    // twice.
    if (IsClosing())
        return;
    _dependencies.ContinueButtonClicked.Publish(*this);
    Close();
}

} // namespace Game::Src::UI::Windows::Modals
