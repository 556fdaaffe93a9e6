/*
 * Draws a round, tinted ring that starts hidden, pops up at a given point and hides itself again.
 * One object is reused for successive flashes, so a new flash first stops the one still running.
 */
#include "coloring/services/TapBesideFlash.h"

#include "platform/ui/ViewTweens.h"

namespace Game::Src::ColoringBook::Services {

namespace {

constexpr float RingSize = 56;
constexpr double StepSeconds = 0.15;

} // namespace

TapBesideFlash::TapBesideFlash(Platform::Tween::TweenManager& tweens, const Game::Src::UI::Theme& theme)
    : Image("TapBesideFlash")
    , _tweens(tweens)
{
    Transform.AnchorMin = Transform.AnchorMax = { 0, 0 };
    Transform.SizeDelta = { RingSize, RingSize };
    // Half of the side, 56 / 2 = 28, rounds the square into a circle.
    CornerRadius = RingSize / 2;
    Color = { theme.Color.Primary.r, theme.Color.Primary.g, theme.Color.Primary.b, 0.18f };
    Outline = OutlineEffect { theme.Color.Primary, 3 };
    // The ring must not take touches meant for what lies under it.
    RaycastTarget = false;
    SetActive(false);
}

void TapBesideFlash::FlashAt(Platform::Core::Vector2 canvasPoint)
{
    // Otherwise the earlier sequence would keep scaling the ring and its completion could hide the
    // new flash early.
    _animation.Kill();
    Transform.AnchoredPosition = canvasPoint;
    Transform.LocalScale = { 0.6f, 0.6f };
    SetActive(true);
    auto sequence = _tweens.NewSequence();
    // The two steps run one after the other, 0.3 seconds in total.
    sequence.Append(Platform::Ui::TweenScale(_tweens, *this, { 1, 1 }, StepSeconds).SetEase(Platform::Tween::Ease::InSine))
        .Append(
            Platform::Ui::TweenScale(_tweens, *this, { 0.96f, 0.96f }, StepSeconds).SetEase(Platform::Tween::Ease::InSine));
    _animation = sequence.AsTween();
    _animation.OnComplete([this] { SetActive(false); });
}

} // namespace Game::Src::ColoringBook::Services
