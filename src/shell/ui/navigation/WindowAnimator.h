#pragma once

#include "platform/tween/Tween.h"
#include "platform/ui/View.h"

#include <functional>

namespace Game::Src::UI {

struct WindowContext;

// The entrance and exit animation of an animated window: its content panel slides in from above
// or below and the window fades, or the window only fades. Owned by its window; destroying it
// stops the running animation.
class WindowAnimator {
public:
    enum class AnimationType { Fade = 0, Up = 1, Down = 2, None = 3 };

    struct Settings {
        AnimationType OpenAnimationType = AnimationType::Up;
        AnimationType CloseAnimationType = AnimationType::Down;
        // Seconds; 0 or less keeps the duration that follows the open type.
        float AnimationDurationOverride = -1;
        // The moving panel; without one the window closes at once.
        Platform::Ui::View* WindowContentPanel = nullptr;
        // Alpha, input blocking and interactivity of the whole window (usually the window itself).
        Platform::Ui::View* CanvasGroup = nullptr;
    };

    // rect: the animator's own rectangle, whose height is the distance of the slide.
    WindowAnimator(const WindowContext& context, Platform::Ui::View& rect, Settings settings);
    virtual ~WindowAnimator();
    WindowAnimator(const WindowAnimator&) = delete;
    WindowAnimator& operator=(const WindowAnimator&) = delete;

    // Plays the close animation, then calls back; at once without a panel or with close type None.
    virtual void Close(std::function<void()> onAnimationFinished);
    // The callbacks hear true after an animation longer than 0, false at once otherwise.
    virtual void OnOpenAnimation(std::function<void(bool)> onAnimationCompleted);
    virtual void OnCloseAnimation(std::function<void(bool)> onAnimationCompleted);

    // Puts the window where the open animation of `type` starts, without animating (a dialog that
    // waits before it animates in).
    void SetOpeningPose(AnimationType type);

    Platform::Ui::View* WindowContentPanel() const { return _settings.WindowContentPanel; }
    const Settings& CurrentSettings() const { return _settings; }
    bool IsAnimating() const { return _animation.IsActive(); }

private:
    enum class Direction { Opening, Closing };

    void Play(AnimationType type, Direction direction, std::function<void(bool)> callback);
    double Duration() const;
    void Prepare(AnimationType type, Direction direction, float height);
    Platform::Tween::Tween Animate(AnimationType type, Direction direction, float height, double duration);
    Platform::Tween::Tween TweenAlpha(float end, double duration, Platform::Tween::Ease ease);
    Platform::Tween::Tween TweenOffset(float end, double duration, Platform::Tween::EaseFunction ease);

    Platform::Tween::TweenManager& _tweens;
    Platform::Tween::EaseFunction _modalOpenAnimationCurve;
    Platform::Tween::EaseFunction _modalCloseAnimationCurve;
    Platform::Ui::View& _rect;
    Settings _settings;
    Platform::Tween::Tween _animation;
};

} // namespace Game::Src::UI
