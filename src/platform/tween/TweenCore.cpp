/*
 * Converts elapsed time into a loop number and an eased fraction, and passes the fraction to the
 * derived class's Render. Seek calls Begin once before the first Render, and _loop remembers the
 * loop last shown so that LoopWrapped runs when it changes. Seek only reports the end; marking the
 * tween completed is left to FireComplete.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

namespace Platform::Tween::Detail {

double TweenCore::EasedFraction(double loopTime) const
{
    const double duration = LoopDuration();
    // A zero duration counts as finished, which also avoids dividing by zero.
    const float linear = duration > 0 ? static_cast<float>(std::clamp(loopTime / duration, 0.0, 1.0)) : 1.f;
    if (const auto* ease = std::get_if<Ease>(&Easing))
        return Evaluate(*ease, linear);
    const auto& function = std::get<EaseFunction>(Easing);
    return function ? function(linear) : linear;
}

void TweenCore::RenderLoopTime(double loopTime, bool backwards)
{
    const double duration = LoopDuration();
    // Time is mirrored before easing, so a backward loop retraces the same curve: 0.5 s into a 2 s
    // loop shows the state at 1.5 s.
    Render(EasedFraction(backwards ? duration - loopTime : loopTime));
}

bool TweenCore::Seek(double t)
{
    if (!IsActive() || t < Delay)
        return false;
    if (!_started) {
        _started = true;
        Begin();
    }
    const double local = t - Delay;
    const double duration = LoopDuration();
    const bool endless = Loops < 0;
    // A loop count of 0 plays once, like 1.
    const std::int64_t loops = endless ? std::numeric_limits<std::int64_t>::max() : std::max(Loops, 1);
    // A zero-length tween ends at once, even when asked to loop for ever (it would spin in place).
    if (duration <= 0 || (!endless && local >= duration * static_cast<double>(loops))) {
        const std::int64_t last = duration <= 0 ? 0 : loops - 1;
        if (_loop >= 0 && _loop != last) {
            RenderLoopTime(duration, Loop == LoopType::Yoyo && _loop % 2 == 1);
            LoopWrapped();
        }
        _loop = last;
        // The last loop's direction decides where a Yoyo rests: with 2 loops last is 1, so it ends
        // back at the start; with 3 it ends at the end value.
        RenderLoopTime(duration, Loop == LoopType::Yoyo && last % 2 == 1);
        return true;
    }
    // With 1 s loops, local 2.5 gives loop 2 and 0.5 s within it, played forwards even under Yoyo.
    const auto loop = static_cast<std::int64_t>(std::floor(local / duration));
    if (_loop >= 0 && loop != _loop) {
        // Finish the loop that ended (callbacks in it still run), then start over.
        RenderLoopTime(duration, Loop == LoopType::Yoyo && _loop % 2 == 1);
        LoopWrapped();
    }
    _loop = loop;
    RenderLoopTime(local - static_cast<double>(loop) * duration, Loop == LoopType::Yoyo && loop % 2 == 1);
    return false;
}

void TweenCore::FireComplete()
{
    // Set before the callback, so a Kill from inside it returns early. The callback is copied so
    // that replacing OnComplete meanwhile cannot destroy the running function.
    _completed = true;
    if (auto callback = OnComplete)
        callback();
}

void TweenCore::Complete()
{
    if (!IsActive())
        return;
    if (Loops < 0) {
        if (!_started) {
            _started = true;
            Begin();
        }
        // Before the first render _loop is -1, and -1 % 2 is -1 in C++, so this plays forwards.
        RenderLoopTime(LoopDuration(), Loop == LoopType::Yoyo && _loop % 2 == 1);
    } else {
        Seek(std::numeric_limits<double>::max());
    }
    FireComplete();
}

void TweenCore::Kill(bool complete)
{
    if (!IsActive())
        return;
    if (complete)
        Complete();
    // When completing, OnComplete runs before OnKill. A tween that finished on its own never gets
    // here, so its OnKill does not run.
    _killed = true;
    if (auto callback = OnKill)
        callback();
}

} // namespace Platform::Tween::Detail
