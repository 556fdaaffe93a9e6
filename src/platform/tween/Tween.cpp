/*
 * Builds tweens and sequences, hands out handles to them and advances them frame by frame. A
 * handle shares its core with the manager, so a setter called after creation changes the running
 * tween. Update adds the frame time to a core's Elapsed and passes that to Seek, which calls back
 * into Begin and Render here. Adding a tween to a sequence marks it Nested; from then on the
 * sequence drives it and the manager drops its own reference at the next Update.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/SequenceCore.h"

#include <algorithm>

namespace Platform::Tween {

namespace {

// Overshooting eases extrapolate: from 10 to 20 at t = 1.1 gives 21.
template <class T> T Lerp(T from, T to, float t)
{
    return from + (to - from) * t;
}

template <class T> class ValueCore final : public Detail::TweenCore {
public:
    // A negative duration becomes 0, and a zero-length tween jumps to its end on its first Seek
    // past the delay.
    ValueCore(std::function<T()> getter, std::function<void(T)> setter, T end, double duration)
        : _getter(std::move(getter))
        , _setter(std::move(setter))
        , _end(end)
        , _duration(std::max(duration, 0.0))
    {
    }

    double LoopDuration() const override { return _duration; }

protected:
    // Runs once, so later loops reuse this start value even if the target has moved since. Without
    // a getter the start equals the end, and the setter receives the end value throughout.
    void Begin() override { _start = _getter ? _getter() : _end; }
    void Render(double fraction) override
    {
        if (_setter)
            _setter(Lerp(_start, _end, static_cast<float>(fraction)));
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start {};
    T _end;
    double _duration;
};

// Draws nothing and only takes up time: a gap in a sequence, or the wait before a delayed
// callback.
class DelayCore final : public Detail::TweenCore {
public:
    explicit DelayCore(double seconds)
        : _seconds(std::max(seconds, 0.0))
    {
    }
    double LoopDuration() const override { return _seconds; }

protected:
    void Render(double) override { }

private:
    double _seconds;
};

} // namespace

Tween& Tween::SetEase(Ease ease)
{
    if (_core)
        _core->Easing = ease;
    return *this;
}

Tween& Tween::SetEase(EaseFunction ease)
{
    if (_core)
        _core->Easing = std::move(ease);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    if (_core) {
        _core->Loops = loops;
        _core->Loop = type;
    }
    return *this;
}

Tween& Tween::SetDelay(double seconds)
{
    if (_core)
        _core->Delay = std::max(seconds, 0.0);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    if (_core)
        _core->OnComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback)
{
    if (_core)
        _core->OnKill = std::move(callback);
    return *this;
}

void Tween::Kill(Completion completion)
{
    if (_core)
        _core->Kill(completion == Completion::Complete);
}

Sequence::Sequence(std::shared_ptr<Detail::SequenceCore> core)
    : _core(std::move(core))
{
}

Sequence& Sequence::Append(const Tween& tween)
{
    _core->Add(Detail::SequenceCore::Placement::Append, 0, tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween)
{
    _core->Add(Detail::SequenceCore::Placement::Join, 0, tween.Core());
    return *this;
}

Sequence& Sequence::Insert(double at, const Tween& tween)
{
    _core->Add(Detail::SequenceCore::Placement::Insert, at, tween.Core());
    return *this;
}

// The delay core goes straight into the sequence and is never listed in the manager. It counts as
// the last appended item: after a 2 s tween, AppendInterval(1) covers 2 to 3 s, and a following
// Join starts at 2 s.
Sequence& Sequence::AppendInterval(double seconds)
{
    _core->Add(Detail::SequenceCore::Placement::Append, 0, std::make_shared<DelayCore>(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    _core->AddCallback(std::move(callback));
    return *this;
}

Tween Sequence::AsTween() const
{
    return Tween(_core);
}

// During Update the new core waits in _added, because growing _tweens could reallocate it under
// the running loop.
Tween TweenManager::Add(Detail::TweenCorePtr core)
{
    (_updating ? _added : _tweens).push_back(core);
    return Tween(std::move(core));
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end, double duration)
{
    return Add(std::make_shared<ValueCore<float>>(std::move(getter), std::move(setter), end, duration));
}

Tween TweenManager::To(std::function<Core::Vector2()> getter, std::function<void(Core::Vector2)> setter,
    Core::Vector2 end, double duration)
{
    return Add(std::make_shared<ValueCore<Core::Vector2>>(std::move(getter), std::move(setter), end, duration));
}

Sequence TweenManager::NewSequence()
{
    auto core = std::make_shared<Detail::SequenceCore>();
    // The default ease would warp the whole timeline on top of each child's own easing; linear
    // keeps start times in real seconds.
    core->Easing = Ease::Linear;
    Add(core);
    return Sequence(std::move(core));
}

Tween TweenManager::DelayedCall(double seconds, std::function<void()> callback)
{
    auto core = std::make_shared<DelayCore>(seconds);
    core->Easing = Ease::Linear;
    // The callback is the tween's OnComplete, so calling OnComplete on the returned handle
    // replaces it, and a plain Kill before the time is up prevents it.
    core->OnComplete = std::move(callback);
    return Add(std::move(core));
}

void TweenManager::Update(double deltaSeconds)
{
    _updating = true;
    // Index loop: callbacks may kill any tween, but nothing is added to or removed from _tweens here.
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        auto& core = *_tweens[i];
        if (core.Nested || !core.IsActive())
            continue;
        core.Elapsed += deltaSeconds;
        // Seek runs setters and sequence callbacks that may kill this very tween, so it is checked
        // again before completion is reported.
        if (core.Seek(core.Elapsed) && core.IsActive())
            core.FireComplete();
    }
    _updating = false;
    // Nested cores live on through the sequence's own pointer. Erasing waits until the loop is
    // over so that indices stay valid.
    std::erase_if(_tweens, [](const Detail::TweenCorePtr& core) { return core->Nested || !core->IsActive(); });
    if (!_added.empty()) {
        _tweens.insert(_tweens.end(), _added.begin(), _added.end());
        _added.clear();
    }
}

bool TweenManager::AnyActive() const
{
    // Tweens still waiting out their delay count as running, as do those queued in _added.
    const auto running = [](const Detail::TweenCorePtr& core) { return !core->Nested && core->IsActive(); };
    return std::any_of(_tweens.begin(), _tweens.end(), running) || std::any_of(_added.begin(), _added.end(), running);
}

void TweenManager::KillAll()
{
    // Kill callbacks may make new tweens; those survive.
    auto tweens = std::move(_tweens);
    _tweens.clear();
    // Stops each tween where it is: OnKill runs, OnComplete does not.
    for (auto& core : tweens)
        core->Kill(false);
}

} // namespace Platform::Tween
