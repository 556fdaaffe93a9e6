/*
 * Shows the terms dialog and records their acceptance. Build lays out the dialog during
 * construction and returns references to the button and the link text, which the constructor then
 * subscribes to. Continue stores the acceptance and closes the window, while a tapped link only
 * passes its id to OpenLink and leaves the dialog open.
 */
#include "screens/modals/PrivacyPolicyWindow.h"

#include "platform/core/Log.h"
#include "screens/modals/DialogBuilder.h"

namespace Game::Src::UI::Windows::TermsAndConditions {

using Modals::DialogBuilder;

namespace {
// Lines the terms text may take on a narrow phone.
constexpr int TermsTextLines = 3;
} // namespace

// Build is given the member and not the parameter, which has been moved from by then. This relies
// on _dependencies being declared before _parts, as members are initialized in declaration order.
PrivacyPolicyWindow::PrivacyPolicyWindow(const UI::WindowContext& context, Dependencies dependencies)
    : AnimatedWindow("PrivacyPolicyWindow", context)
    , _dependencies(std::move(dependencies))
    , _parts(Build(*this, _dependencies))
{
    Platform::Core::Log::Info("Terms - asking to accept the terms of use and the privacy policy");
    _subscriptions += _parts.Continue.OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        if (IsClosing())
            return;
        Platform::Core::Log::Info("Terms - accepted");
        _dependencies.TermsAccepted.SetCurrentValue(true);
        Close();
    });
    _subscriptions += _parts.Text.LinkClicked().Subscribe([this](const std::string& id) {
        // Only the two ids set in Build are passed on, and an empty OpenLink makes the links do
        // nothing.
        if ((id == "terms" || id == "privacy") && _dependencies.OpenLink)
            _dependencies.OpenLink(id);
    });
}

PrivacyPolicyWindow::Parts PrivacyPolicyWindow::Build(PrivacyPolicyWindow& window, const Dependencies& dependencies)
{
    window.Transform.Stretch();
    const auto& theme = dependencies.Theme;
    DialogBuilder dialog(window, theme, dependencies.Localization);
    dialog.AddGap(theme.Space.Medium);
    dialog.AddIcon("verified_user", theme.Type.Icon * 2, theme.Color.Primary);
    dialog.AddText("Privacy_title", DialogBuilder::TextKind::Heading, 1);
    dialog.AddGap(theme.Space.Small);
    // The factor must match LineSpacing below, or the reserved height no longer fits the lines: a
    // body size of 16 gives 24 per line and 72 for three lines.
    const float lineHeight = theme.Type.Body * 1.5f;
    auto& text = dialog.AddView<Platform::Ui::LinkText>(lineHeight * TermsTextLines, dependencies.Fonts);
    text.Style.Size = theme.Type.Body;
    text.Style.LineSpacing = 1.5f;
    text.Color = theme.Color.MutedText;
    text.LinkColor = theme.Color.Primary;
    text.Localization = &dependencies.Localization;
    text.SetRuns(
        { { "Privacy_intro", "" }, { "Terms_of_use", "terms" }, { "and", "" }, { "Privacy_policy", "privacy" } });
    dialog.AddGap(theme.Space.Medium);
    auto& accept = dialog.AddButton("Accept_and_continue", DialogBuilder::ButtonKind::Primary);
    dialog.Finish();
    window.AddAnimator({ .WindowContentPanel = &dialog.Card(), .CanvasGroup = &window });
    return { accept, text };
}

} // namespace Game::Src::UI::Windows::TermsAndConditions
