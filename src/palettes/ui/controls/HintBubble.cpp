/*
 * Builds a hint bubble that starts inactive, then scales it in and out on request. Show and Hide
 * share one tween handle, and each stops the running tween before starting its own, so the latest
 * call decides the final scale. Nothing here reacts to the close button: its click is for the
 * owner to subscribe to through CloseButton.
 */
#include "palettes/ui/controls/HintBubble.h"

#include "platform/text/FontLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewTweens.h"

namespace Game::Src::Palettes::UI {

namespace {

constexpr double PopSeconds = 0.3;
constexpr float Width = 220;
constexpr float Height = 56;

} // namespace

HintBubble::HintBubble(Platform::Tween::TweenManager& tweens, const Game::Src::UI::Theme& theme,
    const Platform::Text::Localization& localization, const std::string& term)
    : Image("HintBubble")
    , _tweens(tweens)
{
    Transform.SizeDelta = { Width, Height };
    Color = theme.Color.Primary;
    CornerRadius = theme.Radius.Dialog;
    RaycastTarget = false;

    auto& text = AddChild<Platform::Ui::Label>("Text");
    text.Transform.Stretch();
    text.Transform.SetOffsetMin({ theme.Space.Small + 4, 4 });
    // The right inset equals the close button's width of 48, so the text ends where the button
    // begins.
    text.Transform.SetOffsetMax({ -48, -4 });
    text.LocalizedTerm = term;
    text.Localization = &localization;
    text.Style.Size = theme.Type.Body;
    text.Style.Font = "bold";
    text.Color = theme.Color.OnPrimary;

    _close = &AddChild<Platform::Ui::Button>("CloseHint");
    _close->Transform.AnchorMin = _close->Transform.AnchorMax = { 1, .5f };
    _close->Transform.Pivot = { 1, .5f };
    _close->Transform.SizeDelta = { 48, 48 };
    // Zero alpha hides the button's square, so only the glyph is seen within the 48 by 48 touch
    // area.
    _close->Color = { 0, 0, 0, 0 };
    auto& x = _close->AddChild<Platform::Ui::Label>("Icon");
    x.Transform.Stretch();
    x.Text = Platform::Text::IconGlyph("close");
    x.Style.Font = "icons";
    x.Style.Size = theme.Type.Icon;
    x.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    x.Style.Wrap = Platform::Text::Overflow::Overflow;
    x.Color = theme.Color.OnPrimary;
    SetActive(false);
}

void HintBubble::Show()
{
    _animation.Kill();
    SetActive(true);
    Transform.LocalScale = { 0, 0 };
    _animation = Platform::Ui::TweenScale(_tweens, *this, { 1, 1 }, PopSeconds).SetEase(Platform::Tween::Ease::OutBack);
}

void HintBubble::Hide()
{
    _animation.Kill();
    // Deactivation waits for the tween's end; doing it at once would hide the shrinking.
    _animation
        = Platform::Ui::TweenScale(_tweens, *this, { 0, 0 }, PopSeconds).OnComplete([this] { SetActive(false); });
}

} // namespace Game::Src::Palettes::UI
