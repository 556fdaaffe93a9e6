/*
 * Moves a window between its hidden and its shown pose by tweening the panel's y and the canvas
 * group's alpha. Opening and closing both go through Play, which kills the running animation, sets
 * the starting pose, starts the tweens and arranges the callback. Prepare and Animate share one
 * convention, in which the slide's far end is one rect height away and its near end is y 0, so a
 * change to one of them needs the same change in the other.
 */
#include "shell/ui/navigation/WindowAnimator.h"

#include "platform/ui/ViewTweens.h"
#include "shell/ui/navigation/WindowContext.h"
#include "shell/ui/views/ConstantsUI.h"
#include "variables/AnimationCurve.h"

namespace Game::Src::UI {

using Platform::Tween::Ease;
using Platform::Tween::EaseFunction;

namespace {

// The returned ease keeps the raw pointer, so the variable has to outlive the animator and its
// tweens.
EaseFunction CurveEase(const Brelk::Variables::AnimationCurveVariable* curve)
{
    if (!curve)
        return [](float t) { return Platform::Tween::Evaluate(Ease::InOutSine, t); };
    // The variable is read at each step, so a curve changed by remote settings applies at once.
    return [curve](float t) { return curve->CurrentValue().Evaluate(t); };
}

} // namespace

WindowAnimator::WindowAnimator(const WindowContext& context, Platform::Ui::View& rect, Settings settings)
    : _tweens(context.Tweens)
    , _modalOpenAnimationCurve(CurveEase(context.ModalOpenAnimationCurve))
    , _modalCloseAnimationCurve(CurveEase(context.ModalCloseAnimationCurve))
    , _rect(rect)
    , _settings(settings)
{
}

WindowAnimator::~WindowAnimator()
{
    _animation.Kill();
}

void WindowAnimator::Close(std::function<void()> onAnimationFinished)
{
    // Without a moving panel even a fade is skipped here, while OnCloseAnimation called directly
    // would still play it.
    if (!_settings.WindowContentPanel || _settings.CloseAnimationType == AnimationType::None) {
        if (onAnimationFinished)
            onAnimationFinished();
        return;
    }
    OnCloseAnimation([onAnimationFinished = std::move(onAnimationFinished)](bool) {
        if (onAnimationFinished)
            onAnimationFinished();
    });
}

void WindowAnimator::OnOpenAnimation(std::function<void(bool)> onAnimationCompleted)
{
    Play(_settings.OpenAnimationType, Direction::Opening, std::move(onAnimationCompleted));
}

void WindowAnimator::OnCloseAnimation(std::function<void(bool)> onAnimationCompleted)
{
    Play(_settings.CloseAnimationType, Direction::Closing, std::move(onAnimationCompleted));
}

void WindowAnimator::SetOpeningPose(AnimationType type)
{
    // This also switches the canvas group's raycast blocking and interactivity on, so both are on
    // during the wait.
    Prepare(type, Direction::Opening, _rect.Size().y);
}

double WindowAnimator::Duration() const
{
    if (_settings.AnimationDurationOverride > 0)
        return _settings.AnimationDurationOverride;
    // The open type decides, also when closing: a window that appears at once also goes at once.
    return _settings.OpenAnimationType == AnimationType::None ? 0.0 : ConstantsUI::DefaultFadeAnimationDuration;
}

void WindowAnimator::Play(AnimationType type, Direction direction, std::function<void(bool)> callback)
{
    // Two animations would write the same offset and alpha, so the old one goes before the pose is
    // set.
    _animation.Kill();
    const double duration = Duration();
    const float height = _rect.Size().y;
    Prepare(type, direction, height);
    _animation = Animate(type, direction, height, duration);
    if (!callback)
        return;
    // Type None with a duration override gives an empty tween despite a duration above 0; IsActive
    // sends that case to the immediate callback.
    if (duration > 0 && _animation.IsActive())
        _animation.OnComplete([callback] { callback(true); });
    else
        callback(false);
}

void WindowAnimator::Prepare(AnimationType type, Direction direction, float height)
{
    const bool opening = direction == Direction::Opening;
    auto* group = _settings.CanvasGroup;
    // Closing turns these off before the first step, so a window on its way out stops taking
    // input; type None does this too.
    if (group) {
        group->BlocksRaycasts = opening;
        group->Interactable = opening;
    }
    auto* panel = _settings.WindowContentPanel;
    switch (type) {
    case AnimationType::Fade:
        if (group)
            group->Alpha = opening ? 0.f : 1.f;
        break;
    case AnimationType::Up:
    case AnimationType::Down:
        // With a height of 800, Up opens from y 800 and Down from -800; closing starts at 0 and
        // ends at those same values.
        if (panel)
            panel->Transform.AnchoredPosition.y = opening ? (type == AnimationType::Up ? height : -height) : 0.f;
        if (group)
            group->Alpha = opening ? 0.f : 1.f;
        break;
    case AnimationType::None:
        break;
    }
}

Platform::Tween::Tween WindowAnimator::Animate(AnimationType type, Direction direction, float height, double duration)
{
    const bool opening = direction == Direction::Opening;
    if (type == AnimationType::None)
        return {};
    if (type == AnimationType::Fade)
        return TweenAlpha(opening ? 1.f : 0.f, duration, Ease::OutSine);
    auto sequence = _tweens.NewSequence();
    if (_settings.WindowContentPanel) {
        const float end = opening ? 0.f : (type == AnimationType::Up ? height : -height);
        sequence.Append(TweenOffset(end, duration, opening ? _modalOpenAnimationCurve : _modalCloseAnimationCurve));
    }
    if (_settings.CanvasGroup) {
        auto alpha = TweenAlpha(opening ? 1.f : 0.f, duration, opening ? Ease::OutCubic : Ease::InCubic);
        // Join runs the fade alongside the slide; with no slide in the sequence there is nothing
        // to join, so the fade is appended.
        if (_settings.WindowContentPanel)
            sequence.Join(alpha);
        else
            sequence.Append(alpha);
    }
    return sequence;
}

Platform::Tween::Tween WindowAnimator::TweenAlpha(float end, double duration, Ease ease)
{
    if (!_settings.CanvasGroup)
        return {};
    return Platform::Ui::TweenAlpha(_tweens, *_settings.CanvasGroup, end, duration).SetEase(ease);
}

Platform::Tween::Tween WindowAnimator::TweenOffset(float end, double duration, EaseFunction ease)
{
    // The weak reference lets a panel deleted mid-slide be skipped instead of written to.
    auto panel = _settings.WindowContentPanel->Ref();
    auto getter = [panel] { return panel ? panel.Get()->Transform.AnchoredPosition.y : 0.f; };
    auto setter = [panel](float y) {
        if (auto* view = panel.Get()) {
            view->Transform.AnchoredPosition.y = y;
            view->MarkDirty();
        }
    };
    return _tweens.To(getter, setter, end, duration).SetEase(std::move(ease));
}

} // namespace Game::Src::UI
