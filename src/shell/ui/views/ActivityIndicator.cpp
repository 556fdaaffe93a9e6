/*
 * Grows a spinner icon from nothing, turns it in steps until stopped, then shrinks it and hides
 * the view. The phases share one handle, _animation: the grow tween's completion starts Spin, and
 * the shrink tween's completion deactivates the view. StartActivity and StopActivity do nothing
 * when the running flag already has the wanted state.
 */
#include "shell/ui/views/ActivityIndicator.h"

#include "platform/text/FontLibrary.h"
#include "platform/ui/ViewTweens.h"

#include <cmath>

namespace Game::Src::UI::Common {

using Platform::Tween::Ease;

ActivityIndicator::ActivityIndicator(Platform::Tween::TweenManager& tweens, float iconSize)
    : View("ActivityIndicator")
    , _tweens(tweens)
    , _target(AddChild<Platform::Ui::Label>("Spinner"))
{
    Transform.SizeDelta = { iconSize, iconSize };
    _target.Transform.Stretch();
    _target.Text = Platform::Text::IconGlyph("autorenew");
    _target.Style.Font = "icons";
    _target.Style.Size = iconSize;
    _target.Style.HAlign = Platform::Text::HorizontalAlign::Center;
    _target.Style.Wrap = Platform::Text::Overflow::Overflow;
    _target.Transform.LocalScale = { 0, 0 };
    SetActive(false);
}

ActivityIndicator::~ActivityIndicator()
{
    // The completion callbacks capture this, so the animation must not outlive the view.
    _animation.Kill();
}

void ActivityIndicator::StartActivity()
{
    if (_isRunning)
        return;
    _isRunning = true;
    _animation.Kill();
    SetActive(true);
    _animation = Platform::Ui::TweenScale(_tweens, _target, { 1, 1 }, ScaleSeconds).SetEase(Ease::OutBack);
    _animation.OnComplete([this] { Spin(); });
}

void ActivityIndicator::Spin()
{
    auto spin = _tweens.NewSequence();
    auto target = _target.Ref();
    for (int step = 1; step <= Steps; ++step) {
        // Step 1 gives -45 degrees and step 8 wraps from -360 to zero, so the loop closes upright
        // after 8 x 0.15 = 1.2 seconds.
        const float degrees = static_cast<float>(std::fmod(-45.0 * step, 360.0));
        spin.AppendCallback([target, degrees] {
            // The looping sequence holds a reference that is checked on each step, not a bare
            // pointer to the label.
            if (auto* view = target.Get()) {
                view->Transform.Rotation = degrees;
                view->MarkDirty();
            }
        });
        spin.AppendInterval(StepSeconds);
    }
    _animation = spin;
    _animation.SetLoops(-1);
}

void ActivityIndicator::StopActivity()
{
    if (!_isRunning)
        return;
    _isRunning = false;
    _animation.Kill();
    _animation = Platform::Ui::TweenScale(_tweens, _target, { 0, 0 }, ScaleSeconds).SetEase(Ease::InSine);
    // Hiding waits for the shrink to end, or it would not be seen.
    _animation.OnComplete([this] { SetActive(false); });
}

} // namespace Game::Src::UI::Common
