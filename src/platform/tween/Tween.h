#pragma once

#include "platform/core/Math.h"
#include "platform/tween/TweenCore.h"

#include <functional>
#include <memory>
#include <vector>

namespace Platform::Tween {

// A handle to a running tween; copies share it. An empty handle is inert. Every setter returns
// the handle so a tween reads as one chain: manager.To(...).SetEase(Ease::OutCubic).OnComplete(...).
class Tween {
public:
    Tween() = default;
    explicit Tween(Detail::TweenCorePtr core)
        : _core(std::move(core))
    {
    }

    Tween& SetEase(Ease ease);
    Tween& SetEase(EaseFunction ease);
    // -1 loops for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(double seconds);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // Stops the tween where it is; with Complete it first jumps to its end and runs OnComplete.
    enum class Completion { Stop, Complete };
    void Kill(Completion completion = Completion::Stop);

    bool IsActive() const { return _core && _core->IsActive(); }
    // Active and past its delay.
    bool IsPlaying() const { return IsActive() && _core->HasStarted(); }
    // One loop, in seconds, without the delay.
    double Duration() const { return _core ? _core->LoopDuration() : 0; }

    const Detail::TweenCorePtr& Core() const { return _core; }

private:
    Detail::TweenCorePtr _core;
};

namespace Detail {
class SequenceCore;
}

// Tweens and callbacks on one timeline. Append places after everything so far, Join alongside the
// last appended item, Insert at a given time. A sequence is itself a tween (loops, ease, kill).
class Sequence {
public:
    explicit Sequence(std::shared_ptr<Detail::SequenceCore> core);

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(double at, const Tween& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);

    Tween AsTween() const;
    operator Tween() const { return AsTween(); }

private:
    std::shared_ptr<Detail::SequenceCore> _core;
};

// Advances every tween of the app once per frame with the unscaled frame time. Main thread only.
class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The start value is read from getter when the tween starts (after its delay).
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, double duration);
    Tween To(std::function<Core::Vector2()> getter, std::function<void(Core::Vector2)> setter, Core::Vector2 end,
        double duration);
    Sequence NewSequence();
    // Calls back once after `seconds` of frame time.
    Tween DelayedCall(double seconds, std::function<void()> callback);

    void Update(double deltaSeconds);
    // True while a tween that is not part of a sequence still runs (the frame then redraws).
    bool AnyActive() const;
    void KillAll();

private:
    Tween Add(Detail::TweenCorePtr core);

    std::vector<Detail::TweenCorePtr> _tweens;
    // Tweens made during Update start with the next one, so the list is never changed while walked.
    std::vector<Detail::TweenCorePtr> _added;
    bool _updating = false;
};

} // namespace Platform::Tween
