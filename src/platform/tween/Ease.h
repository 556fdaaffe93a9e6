#pragma once

#include <functional>

namespace Platform::Tween {

// The standard easing curves; Evaluate maps a linear progress 0..1 to the eased progress.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

float Evaluate(Ease ease, float t);

// A curve of the app's own, such as a designer's animation curve: progress 0..1 in, eased progress out.
using EaseFunction = std::function<float(float)>;

} // namespace Platform::Tween
