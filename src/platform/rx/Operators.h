#pragma once

// Operators over Observable<T> and timers on the frame clock. Main thread only.
// A scheduler passed to an operator must outlive every subscription made through it.

#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform::Rx {

namespace Detail {

// Frame-time comparisons tolerate the rounding of summed frame deltas.
inline constexpr double TimeEpsilon = 1e-9;

// The upstream subscriptions of one operator instance. The downstream may end the chain while an
// upstream Subscribe call is still running (a replayed value), so handles can arrive after End.
class Upstream {
public:
    void Add(Subscription subscription)
    {
        if (_ended)
            subscription.Dispose();
        else
            _items.push_back(std::move(subscription));
    }
    void End()
    {
        _ended = true;
        auto items = std::move(_items);
        _items.clear();
        for (auto& item : items)
            item.Dispose();
    }

private:
    std::vector<Subscription> _items;
    bool _ended = false;
};

// Shared state of one subscription through an operator: the downstream observer, whether the
// chain has ended (completed, failed or disposed) and the upstream handles.
template <class T> struct Stage {
    explicit Stage(Observer<T> observer)
        : out(std::move(observer))
    {
    }

    void Next(const T& value)
    {
        if (!ended)
            out.Next(value);
    }
    void Fail(const Error& error)
    {
        if (ended)
            return;
        ended = true;
        tick.Dispose();
        out.Fail(error);
        upstream.End();
    }
    void Complete()
    {
        if (ended)
            return;
        ended = true;
        tick.Dispose();
        out.Complete();
        upstream.End();
    }
    void End()
    {
        ended = true;
        tick.Dispose();
        upstream.End();
    }

    Observer<T> out;
    bool ended = false;
    Upstream upstream;
    Subscription tick; // per-frame callback of time-based operators
};

template <class T> Subscription EndOnDispose(const std::shared_ptr<Stage<T>>& stage)
{
    return Subscription([stage] { stage->End(); });
}

template <class T, class F> using SelectResult = std::decay_t<std::invoke_result_t<F&, const T&>>;

} // namespace Detail

// Maps every value through `selector`; an exception from the selector fails the stream.
template <class T, class F> Observable<Detail::SelectResult<T, F>> Select(const Observable<T>& source, F selector)
{
    using R = Detail::SelectResult<T, F>;
    return Observable<R>([source, selector = std::move(selector)](Observer<R> observer) {
        auto stage = std::make_shared<Detail::Stage<R>>(std::move(observer));
        stage->upstream.Add(source.Subscribe(
            [stage, selector](const T& value) mutable {
                if (stage->ended)
                    return;
                std::optional<R> mapped;
                try {
                    mapped.emplace(selector(value));
                } catch (...) {
                    stage->Fail(std::current_exception());
                    return;
                }
                stage->Next(*mapped);
            },
            [stage](const Error& e) { stage->Fail(e); }, [stage] { stage->Complete(); }));
        return Detail::EndOnDispose(stage);
    });
}

// Passes the values for which `predicate` holds; an exception from it fails the stream.
template <class T, class F> Observable<T> Where(const Observable<T>& source, F predicate)
{
    return Observable<T>([source, predicate = std::move(predicate)](Observer<T> observer) {
        auto stage = std::make_shared<Detail::Stage<T>>(std::move(observer));
        stage->upstream.Add(source.Subscribe(
            [stage, predicate](const T& value) mutable {
                if (stage->ended)
                    return;
                bool pass = false;
                try {
                    pass = predicate(value);
                } catch (...) {
                    stage->Fail(std::current_exception());
                    return;
                }
                if (pass)
                    stage->Next(value);
            },
            [stage](const Error& e) { stage->Fail(e); }, [stage] { stage->Complete(); }));
        return Detail::EndOnDispose(stage);
    });
}

// Drops the first `count` values.
template <class T> Observable<T> Skip(const Observable<T>& source, std::int64_t count)
{
    return Observable<T>([source, count](Observer<T> observer) {
        auto stage = std::make_shared<Detail::Stage<T>>(std::move(observer));
        auto seen = std::make_shared<std::int64_t>(0);
        stage->upstream.Add(source.Subscribe(
            [stage, seen, count](const T& value) {
                if ((*seen)++ >= count)
                    stage->Next(value);
            },
            [stage](const Error& e) { stage->Fail(e); }, [stage] { stage->Complete(); }));
        return Detail::EndOnDispose(stage);
    });
}

// Passes up to `count` values, then completes and ends the upstream subscription.
template <class T> Observable<T> Take(const Observable<T>& source, std::int64_t count)
{
    return Observable<T>([source, count](Observer<T> observer) {
        auto stage = std::make_shared<Detail::Stage<T>>(std::move(observer));
        if (count <= 0) {
            stage->Complete();
            return Subscription {};
        }
        auto taken = std::make_shared<std::int64_t>(0);
        stage->upstream.Add(source.Subscribe(
            [stage, taken, count](const T& value) {
                // A re-entrant publish from inside the last delivery must not pass a value too many.
                if (stage->ended || *taken >= count)
                    return;
                ++*taken;
                stage->Next(value);
                if (*taken >= count)
                    stage->Complete();
            },
            [stage](const Error& e) { stage->Fail(e); }, [stage] { stage->Complete(); }));
        return Detail::EndOnDispose(stage);
    });
}

// The first value, then completion; a source that completes with no value fails instead.
template <class T> Observable<T> First(const Observable<T>& source)
{
    return Observable<T>([source](Observer<T> observer) {
        auto stage = std::make_shared<Detail::Stage<T>>(std::move(observer));
        stage->upstream.Add(source.Subscribe(
            [stage](const T& value) {
                if (stage->ended)
                    return;
                stage->Next(value);
                stage->Complete();
            },
            [stage](const Error& e) { stage->Fail(e); },
            [stage] { stage->Fail(std::make_exception_ptr(std::runtime_error("sequence completed with no value"))); }));
        return Detail::EndOnDispose(stage);
    });
}

// Drops a value equal (==) to the one passed before it.
template <class T> Observable<T> DistinctUntilChanged(const Observable<T>& source)
{
    return Observable<T>([source](Observer<T> observer) {
        auto stage = std::make_shared<Detail::Stage<T>>(std::move(observer));
        auto last = std::make_shared<std::optional<T>>();
        stage->upstream.Add(source.Subscribe(
            [stage, last](const T& value) {
                if (*last && **last == value)
                    return;
                *last = value;
                stage->Next(value);
            },
            [stage](const Error& e) { stage->Fail(e); }, [stage] { stage->Complete(); }));
        return Detail::EndOnDispose(stage);
    });
}

// Values of all sources as they come; completes when every source has completed.
template <class T, class... More> Observable<T> Merge(const Observable<T>& first, const More&... more)
{
    std::vector<Observable<T>> sources { first, Observable<T>(more)... };
    return Observable<T>([sources](Observer<T> observer) {
        auto stage = std::make_shared<Detail::Stage<T>>(std::move(observer));
        auto open = std::make_shared<std::size_t>(sources.size());
        for (const auto& source : sources) {
            if (stage->ended)
                break;
            stage->upstream.Add(source.Subscribe([stage](const T& value) { stage->Next(value); },
                [stage](const Error& e) { stage->Fail(e); },
                [stage, open] {
                    if (--*open == 0)
                        stage->Complete();
                }));
        }
        return Detail::EndOnDispose(stage);
    });
}

// combiner(a, b) each time either source delivers, once both have delivered a value.
// Completes when both have completed, or when one completes before it delivered anything.
template <class A, class B, class F>
Observable<std::decay_t<std::invoke_result_t<F&, const A&, const B&>>> CombineLatest(
    const Observable<A>& a, const Observable<B>& b, F combiner)
{
    using R = std::decay_t<std::invoke_result_t<F&, const A&, const B&>>;
    struct Latest {
        std::optional<A> a;
        std::optional<B> b;
        int open = 2;
    };
    return Observable<R>([a, b, combiner = std::move(combiner)](Observer<R> observer) {
        auto stage = std::make_shared<Detail::Stage<R>>(std::move(observer));
        auto latest = std::make_shared<Latest>();
        auto emit = [stage, latest, combiner]() mutable {
            if (stage->ended || !latest->a || !latest->b)
                return;
            std::optional<R> combined;
            try {
                combined.emplace(combiner(*latest->a, *latest->b));
            } catch (...) {
                stage->Fail(std::current_exception());
                return;
            }
            stage->Next(*combined);
        };
        auto completeOne = [stage, latest](bool hadValue) {
            if (--latest->open == 0 || !hadValue)
                stage->Complete();
        };
        stage->upstream.Add(a.Subscribe(
            [latest, emit](const A& value) mutable {
                latest->a = value;
                emit();
            },
            [stage](const Error& e) { stage->Fail(e); },
            [latest, completeOne] { completeOne(latest->a.has_value()); }));
        if (!stage->ended)
            stage->upstream.Add(b.Subscribe(
                [latest, emit](const B& value) mutable {
                    latest->b = value;
                    emit();
                },
                [stage](const Error& e) { stage->Fail(e); },
                [latest, completeOne] { completeOne(latest->b.has_value()); }));
        return Detail::EndOnDispose(stage);
    });
}

// Three-source form of CombineLatest.
template <class A, class B, class C, class F>
Observable<std::decay_t<std::invoke_result_t<F&, const A&, const B&, const C&>>> CombineLatest(
    const Observable<A>& a, const Observable<B>& b, const Observable<C>& c, F combiner)
{
    auto pairs = CombineLatest(a, b, [](const A& x, const B& y) { return std::pair<A, B>(x, y); });
    return CombineLatest(pairs, c, [combiner = std::move(combiner)](const std::pair<A, B>& ab, const C& z) mutable {
        return combiner(ab.first, ab.second, z);
    });
}

// combiner(value, latest of other) for each value of source once other has delivered one.
// Completes with source; other's completion only freezes its latest value.
template <class T, class U, class F>
Observable<std::decay_t<std::invoke_result_t<F&, const T&, const U&>>> WithLatestFrom(
    const Observable<T>& source, const Observable<U>& other, F combiner)
{
    using R = std::decay_t<std::invoke_result_t<F&, const T&, const U&>>;
    return Observable<R>([source, other, combiner = std::move(combiner)](Observer<R> observer) {
        auto stage = std::make_shared<Detail::Stage<R>>(std::move(observer));
        auto latest = std::make_shared<std::optional<U>>();
        // Other first, so that a replayed value of it is there for the source's first value.
        stage->upstream.Add(other.Subscribe(
            [latest](const U& value) { *latest = value; }, [stage](const Error& e) { stage->Fail(e); }));
        if (stage->ended)
            return Subscription {};
        stage->upstream.Add(source.Subscribe(
            [stage, latest, combiner](const T& value) mutable {
                if (stage->ended || !*latest)
                    return;
                std::optional<R> combined;
                try {
                    combined.emplace(combiner(value, **latest));
                } catch (...) {
                    stage->Fail(std::current_exception());
                    return;
                }
                stage->Next(*combined);
            },
            [stage](const Error& e) { stage->Fail(e); }, [stage] { stage->Complete(); }));
        return Detail::EndOnDispose(stage);
    });
}

namespace Detail {

enum class WindowRule {
    FromFirstValue, // the window opens with the first value and is not extended
    RestartOnValue, // every value starts the window again
};

// Holds the latest value of a window of frames and delivers it when the window ends. A completion
// waits for the open window's value.
template <class T>
Observable<T> FrameWindow(const Observable<T>& source, IFrameScheduler& scheduler, std::int64_t frames, WindowRule rule)
{
    const std::int64_t window = std::max<std::int64_t>(frames, 1);
    struct Window {
        std::optional<T> pending;
        std::int64_t due = 0;
        bool completeAfter = false;
    };
    return Observable<T>([source, &scheduler, window, rule](Observer<T> observer) {
        auto stage = std::make_shared<Stage<T>>(std::move(observer));
        auto state = std::make_shared<Window>();
        std::weak_ptr<Stage<T>> weak = stage;
        auto onFrame = [weak, state, &scheduler] {
            auto alive = weak.lock();
            if (!alive || scheduler.FrameCount() < state->due)
                return;
            alive->tick.Dispose();
            if (state->pending) {
                T value = std::move(*state->pending);
                state->pending.reset();
                alive->Next(value);
            }
            // The delivery may have opened a new window; the completion then waits for that one.
            if (state->completeAfter && !alive->tick.IsActive())
                alive->Complete();
        };
        stage->upstream.Add(source.Subscribe(
            [stage, state, &scheduler, window, rule, onFrame](const T& value) {
                if (stage->ended)
                    return;
                state->pending = value;
                if (!stage->tick.IsActive())
                    stage->tick = scheduler.EveryUpdate(onFrame);
                else if (rule == WindowRule::FromFirstValue)
                    return;
                state->due = scheduler.FrameCount() + window;
            },
            [stage](const Error& e) { stage->Fail(e); },
            [stage, state] {
                if (stage->tick.IsActive())
                    state->completeAfter = true;
                else
                    stage->Complete();
            }));
        return EndOnDispose(stage);
    });
}

} // namespace Detail

// At most one value per `frames` frames: the first value opens a window, and at its end the
// latest value of the window is delivered. Coalesces bursts (many changes, one save).
// A completion waits for the open window's value.
template <class T>
Observable<T> ThrottleFrames(const Observable<T>& source, IFrameScheduler& scheduler, std::int64_t frames)
{
    return Detail::FrameWindow(source, scheduler, frames, Detail::WindowRule::FromFirstValue);
}

// The latest value once `frames` frames have passed without a further value: a steady stream of
// values delivers nothing until it pauses. A completion waits for the pending value.
template <class T>
Observable<T> DebounceFrames(const Observable<T>& source, IFrameScheduler& scheduler, std::int64_t frames)
{
    return Detail::FrameWindow(source, scheduler, frames, Detail::WindowRule::RestartOnValue);
}

// Delivers each value `frames` frames (at least one) after it came, in order; a completion
// follows the last delayed value; an error is passed on at once.
template <class T>
Observable<T> DelayFrames(const Observable<T>& source, IFrameScheduler& scheduler, std::int64_t frames)
{
    const std::int64_t delay = std::max<std::int64_t>(frames, 1);
    struct Queue {
        std::deque<std::pair<std::int64_t, T>> items;
        bool completeAfter = false;
    };
    return Observable<T>([source, &scheduler, delay](Observer<T> observer) {
        auto stage = std::make_shared<Detail::Stage<T>>(std::move(observer));
        auto queue = std::make_shared<Queue>();
        std::weak_ptr<Detail::Stage<T>> weak = stage;
        auto onFrame = [weak, queue, &scheduler] {
            auto alive = weak.lock();
            if (!alive)
                return;
            const auto now = scheduler.FrameCount();
            while (!alive->ended && !queue->items.empty() && queue->items.front().first <= now) {
                T value = std::move(queue->items.front().second);
                queue->items.pop_front();
                alive->Next(value);
            }
            if (alive->ended || !queue->items.empty())
                return;
            alive->tick.Dispose();
            if (queue->completeAfter)
                alive->Complete();
        };
        stage->upstream.Add(source.Subscribe(
            [stage, queue, &scheduler, delay, onFrame](const T& value) {
                if (stage->ended)
                    return;
                queue->items.emplace_back(scheduler.FrameCount() + delay, value);
                if (!stage->tick.IsActive())
                    stage->tick = scheduler.EveryUpdate(onFrame);
            },
            [stage, queue](const Error& e) {
                queue->items.clear();
                stage->Fail(e);
            },
            [stage, queue] {
                if (queue->items.empty())
                    stage->Complete();
                else
                    queue->completeAfter = true;
            }));
        return Detail::EndOnDispose(stage);
    });
}

// Fires 0 at the first frame `dueSeconds` of frame time after subscription (at the earliest the
// next frame), then 1, 2, ... every `periodSeconds`. Missed periods during a long frame are
// skipped, not fired in a burst. Never completes.
inline Observable<std::int64_t> Timer(IFrameScheduler& scheduler, double dueSeconds, double periodSeconds)
{
    return Observable<std::int64_t>([&scheduler, dueSeconds, periodSeconds](Observer<std::int64_t> observer) {
        auto stage = std::make_shared<Detail::Stage<std::int64_t>>(std::move(observer));
        const double start = scheduler.Time();
        auto next = std::make_shared<double>(dueSeconds);
        auto index = std::make_shared<std::int64_t>(0);
        std::weak_ptr<Detail::Stage<std::int64_t>> weak = stage;
        stage->tick = scheduler.EveryUpdate([weak, &scheduler, start, next, index, periodSeconds] {
            auto alive = weak.lock();
            const double elapsed = scheduler.Time() - start;
            if (!alive || elapsed + Detail::TimeEpsilon < *next)
                return;
            if (periodSeconds <= 0.0)
                *next = elapsed + periodSeconds; // fires every frame
            else
                while (*next <= elapsed + Detail::TimeEpsilon)
                    *next += periodSeconds;
            alive->Next((*index)++);
        });
        return Detail::EndOnDispose(stage);
    });
}

// Fires 0 once, at the first frame `dueSeconds` of frame time after subscription, then completes.
inline Observable<std::int64_t> Timer(IFrameScheduler& scheduler, double dueSeconds)
{
    return Take(Timer(scheduler, dueSeconds, dueSeconds), 1);
}

// Fires 0, 1, 2, ... every `periodSeconds` of frame time, the first one period after subscription.
inline Observable<std::int64_t> Interval(IFrameScheduler& scheduler, double periodSeconds)
{
    return Timer(scheduler, periodSeconds, periodSeconds);
}

// One Unit per frame, from the next frame on.
inline Observable<Unit> EveryUpdate(IFrameScheduler& scheduler)
{
    return Observable<Unit>([&scheduler](Observer<Unit> observer) {
        return scheduler.EveryUpdate([observer = std::move(observer)] { observer.Next(Unit {}); });
    });
}

} // namespace Platform::Rx
