#pragma once

#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace Game::Src::UI::Common {

// A spinner shown while something loads: the icon pops in, then turns in eight 45-degree steps,
// and shrinks away when the activity stops. Hidden until started.
class ActivityIndicator : public Platform::Ui::View {
public:
    static constexpr double ScaleSeconds = 0.2;
    static constexpr double StepSeconds = 0.15;
    static constexpr int Steps = 8;

    ActivityIndicator(Platform::Tween::TweenManager& tweens, float iconSize);
    ~ActivityIndicator() override;

    void StartActivity();
    void StopActivity();
    bool IsRunning() const { return _isRunning; }

    // The spinning picture.
    Platform::Ui::Label& Target() { return _target; }

private:
    void Spin();

    Platform::Tween::TweenManager& _tweens;
    Platform::Ui::Label& _target;
    Platform::Tween::Tween _animation;
    bool _isRunning = false;
};

} // namespace Game::Src::UI::Common
