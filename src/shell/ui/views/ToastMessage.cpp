/*
 * Shows a text in a pill, fades it in, and after a delay fades it out and asks the menu to close
 * the window. The timer and the back button both end in Hide. Init, Hide and the destructor first
 * kill the two stored tweens, whose callbacks capture this window.
 */
#include "shell/ui/views/ToastMessage.h"

#include "platform/core/Log.h"
#include "platform/ui/ViewTweens.h"
#include "shell/ui/navigation/MenuManager.h"

namespace Game::Src::UI::Common {

using Platform::Tween::Ease;

ToastMessage::ToastMessage(const WindowContext& context, const Theme& theme)
    : Window("ToastMessage")
    , _context(context)
    , _pill(AddChild<Platform::Ui::Image>("Pill"))
    , _message(_pill.AddChild<Platform::Ui::Label>("Message"))
{
    // The toast informs; taps go through to the screen under it.
    BlocksRaycasts = false;
    _pill.RaycastTarget = false;
    _pill.Color = theme.Color.Toast;
    _pill.CornerRadius = theme.Radius.Pill;
    // Anchors at .08 and .92 with no extra width make the pill 84% as wide as its parent.
    _pill.Transform.AnchorMin = { .08f, 0 };
    _pill.Transform.AnchorMax = { .92f, 0 };
    _pill.Transform.Pivot = { .5f, 0 };
    _pill.Transform.SizeDelta = { 0, theme.Space.ButtonHeight + theme.Space.Small };
    _pill.Transform.AnchoredPosition = { 0, theme.Space.BarHeight + theme.Space.Large };
    _message.Transform.Stretch();
    _message.Transform.SetOffsetMin({ theme.Space.Medium, 0 });
    _message.Transform.SetOffsetMax({ -theme.Space.Medium, 0 });
    _message.Color = theme.Color.OnPrimary;
    _message.Style.Size = theme.Type.Body;
    _message.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    _message.Style.Wrap = Platform::Text::Overflow::WrapEllipsis;
}

ToastMessage::~ToastMessage()
{
    DropPendingHide();
}

void ToastMessage::DropPendingHide()
{
    _pendingHide.Kill();
    _fade.Kill();
}

void ToastMessage::Init(const std::string& text)
{
    // Without this, a fade-out still running from the previous message would go on to close the
    // window under the new text.
    DropPendingHide();
    Platform::Core::Log::Info("Toast Message - " + text);
    _message.Text = text;
    Alpha = 0;
    MarkDirty();
    _fade = Platform::Ui::TweenAlpha(_context.Tweens, *this, 1, FadeSeconds).SetEase(Ease::InSine);
    // The timer starts together with the fade-in, so of the 3 seconds about 2.9 are at full alpha.
    _pendingHide = _context.Tweens.DelayedCall(ShowSeconds, [this] { Hide(); });
}

void ToastMessage::OnBackButton()
{
    Hide();
}

void ToastMessage::Hide()
{
    DropPendingHide();
    _fade = Platform::Ui::TweenAlpha(_context.Tweens, *this, 0, FadeSeconds).SetEase(Ease::InSine);
    _fade.OnComplete([this] { _context.Menu.CloseWindow(this); });
}

} // namespace Game::Src::UI::Common
