#pragma once

#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <variant>

namespace Platform::Tween {

enum class LoopType {
    Restart, // every loop runs from the start again
    Yoyo, // odd loops run backwards
};

namespace Detail {

// The state shared by every handle of one tween: timing, loops, easing and callbacks. Values and
// sequences derive from it and only say what a point of one loop looks like.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Length of one loop, in seconds, without the delay.
    virtual double LoopDuration() const = 0;

    // Applies the state `t` seconds after the tween began (delay included). True once it has
    // reached its end; an endless tween never does.
    bool Seek(double t);
    // Runs its end (the end of the current loop when endless) and its completion callback.
    void Complete();
    void Kill(bool complete);
    void FireComplete();
    // A sequence that holds this tween starts a new loop: it plays again from its start.
    void ResetForLoop() { _loop = -1; }

    bool IsActive() const { return !_killed && !_completed; }
    bool HasStarted() const { return _started; }
    bool IsKilled() const { return _killed; }
    bool IsCompleted() const { return _completed; }

    std::variant<Ease, EaseFunction> Easing = Ease::OutQuad;
    int Loops = 1; // -1: endless
    LoopType Loop = LoopType::Restart;
    double Delay = 0;
    std::function<void()> OnComplete;
    std::function<void()> OnKill;
    // Set when a sequence holds this tween: the manager no longer advances it on its own.
    bool Nested = false;
    // Seconds since it was created, as the manager advances it.
    double Elapsed = 0;

protected:
    // First time the tween runs (after its delay): values read their start here.
    virtual void Begin() { }
    // The state at eased fraction `fraction` (0..1) of one loop.
    virtual void Render(double fraction) = 0;
    // A loop ended and the next begins: what ran once per loop may run again.
    virtual void LoopWrapped() { }

private:
    double EasedFraction(double loopTime) const;
    void RenderLoopTime(double loopTime, bool backwards);

    bool _started = false;
    bool _killed = false;
    bool _completed = false;
    std::int64_t _loop = -1;
};

using TweenCorePtr = std::shared_ptr<TweenCore>;

} // namespace Detail
} // namespace Platform::Tween
