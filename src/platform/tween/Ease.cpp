/*
 * Turns linear progress into eased progress by picking a curve from the tweeny library and running
 * it from 0 to 1. Evaluate limits its input, switches on the curve and calls Run; nothing is
 * stored between calls.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <tweeny/easing.h>

namespace Platform::Tween {

namespace {

template <class Curve> float Run(const Curve&, float t)
{
    return Curve::template run<float>(t, 0.f, 1.f);
}

} // namespace

float Evaluate(Ease ease, float t)
{
    // Limits the input, not the result: the Back curves overshoot, so a caller can get values
    // below 0 or above 1.
    t = std::clamp(t, 0.f, 1.f);
    using E = tweeny::easing;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return Run(E::sinusoidalIn, t);
    case Ease::OutSine:
        return Run(E::sinusoidalOut, t);
    case Ease::InOutSine:
        return Run(E::sinusoidalInOut, t);
    case Ease::InQuad:
        return Run(E::quadraticIn, t);
    case Ease::OutQuad:
        return Run(E::quadraticOut, t);
    case Ease::InOutQuad:
        return Run(E::quadraticInOut, t);
    case Ease::InCubic:
        return Run(E::cubicIn, t);
    case Ease::OutCubic:
        return Run(E::cubicOut, t);
    case Ease::InOutCubic:
        return Run(E::cubicInOut, t);
    case Ease::InQuart:
        return Run(E::quarticIn, t);
    case Ease::OutQuart:
        return Run(E::quarticOut, t);
    case Ease::InOutQuart:
        return Run(E::quarticInOut, t);
    case Ease::InExpo:
        // An exponential such as 2^(10(t-1)) is still 1/1024 at t = 0, so exact end values are
        // returned directly to keep a tween from starting or stopping slightly off.
        return t <= 0.f ? 0.f : Run(E::exponentialIn, t);
    case Ease::OutExpo:
        return t >= 1.f ? 1.f : Run(E::exponentialOut, t);
    case Ease::InOutExpo:
        return t <= 0.f ? 0.f : t >= 1.f ? 1.f : Run(E::exponentialInOut, t);
    case Ease::InBack:
        return Run(E::backIn, t);
    case Ease::OutBack:
        return Run(E::backOut, t);
    case Ease::InOutBack:
        return Run(E::backInOut, t);
    case Ease::InBounce:
        return Run(E::bounceIn, t);
    case Ease::OutBounce:
        return Run(E::bounceOut, t);
    case Ease::InOutBounce:
        return Run(E::bounceInOut, t);
    }
    // Reached only when ease holds a value outside the enum; progress then stays linear.
    return t;
}

} // namespace Platform::Tween
