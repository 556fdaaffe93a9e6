#pragma once

// Frame-stepped routines on C++20 coroutines. A function returning Routine may
//   co_await NextFrame();  co_await WaitFrames(n);  co_await WaitSeconds(s);
//   T value = co_await someObservable;   // the first value; an error (or completion with no
//                                        // value) is thrown inside the routine
// StartRoutine runs it at once up to its first suspension and returns the handle that owns it:
// destroying or cancelling the handle destroys the coroutine where it waits, so nothing of it
// runs after its owner is gone. Main thread only; the scheduler must outlive the handle.

#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Platform::Rx {

namespace Detail {

struct RoutineState {
    std::coroutine_handle<> handle;
    IFrameScheduler* scheduler = nullptr;
    Subscription pending; // what the routine waits on
    std::function<void(const Error&)> onFailure;
    Error failure;
    bool running = false;
    bool finished = false;
    bool cancelled = false;

    void DestroyFrame()
    {
        pending.Dispose();
        if (auto frame = std::exchange(handle, nullptr))
            frame.destroy();
    }
};

// Resumes the routine unless it was cancelled; destroys its frame once it finished or was
// cancelled from inside its own run.
inline void Resume(const std::shared_ptr<RoutineState>& state)
{
    if (!state->handle || state->cancelled || state->running)
        return;
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (!state->finished && !state->cancelled)
        return;
    state->DestroyFrame();
    if (state->failure && !state->cancelled && state->onFailure)
        state->onFailure(state->failure);
}

} // namespace Detail

class RoutineHandle;

class Routine {
public:
    struct promise_type {
        std::shared_ptr<Detail::RoutineState> state = std::make_shared<Detail::RoutineState>();

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept
        {
            struct Final {
                Detail::RoutineState* state;
                bool await_ready() noexcept { return false; }
                void await_suspend(std::coroutine_handle<>) noexcept { state->finished = true; }
                void await_resume() noexcept { }
            };
            return Final { state.get() };
        }
        void return_void() { }
        void unhandled_exception() { state->failure = std::current_exception(); }
    };

    Routine(Routine&& other) noexcept
        : _handle(std::exchange(other._handle, nullptr))
    {
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    Routine& operator=(Routine&&) = delete;
    ~Routine()
    {
        if (_handle)
            _handle.destroy();
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle)
        : _handle(handle)
    {
    }
    friend class RoutineHandle;
    friend RoutineHandle StartRoutine(IFrameScheduler&, Routine, std::function<void(const Error&)>);

    std::coroutine_handle<promise_type> _handle;
};

// Owns a started routine. Move-only; destroying it cancels the routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineHandle&&) noexcept = default;
    RoutineHandle& operator=(RoutineHandle&& other) noexcept
    {
        if (this != &other) {
            Cancel();
            _state = std::move(other._state);
        }
        return *this;
    }
    RoutineHandle(const RoutineHandle&) = delete;
    RoutineHandle& operator=(const RoutineHandle&) = delete;
    ~RoutineHandle() { Cancel(); }

    // Ends the routine at its suspension point. Called from inside the routine's own run, the
    // routine still runs to its next suspension point and is destroyed there.
    void Cancel()
    {
        auto state = std::move(_state);
        if (!state || !state->handle)
            return;
        state->cancelled = true;
        state->pending.Dispose();
        if (!state->running)
            state->DestroyFrame();
    }
    bool IsRunning() const { return _state && _state->handle && !_state->finished && !_state->cancelled; }
    // The exception that ended the routine, if any.
    Error Failure() const { return _state ? _state->failure : nullptr; }

    // Hands ownership to a subscription, for keeping routines in a DisposableBag.
    Subscription ToSubscription() &&
    {
        return Subscription([handle = std::make_shared<RoutineHandle>(std::move(*this))] { handle->Cancel(); });
    }

private:
    friend RoutineHandle StartRoutine(IFrameScheduler&, Routine, std::function<void(const Error&)>);
    explicit RoutineHandle(std::shared_ptr<Detail::RoutineState> state)
        : _state(std::move(state))
    {
    }

    std::shared_ptr<Detail::RoutineState> _state;
};

// Runs the routine now up to its first suspension. `onFailure` hears an exception that escaped
// the routine (the routine ends there; nothing is thrown to the caller).
inline RoutineHandle StartRoutine(
    IFrameScheduler& scheduler, Routine routine, std::function<void(const Error&)> onFailure = nullptr)
{
    auto handle = std::exchange(routine._handle, nullptr);
    auto state = handle.promise().state;
    state->handle = handle;
    state->scheduler = &scheduler;
    state->onFailure = std::move(onFailure);
    Detail::Resume(state);
    return RoutineHandle(state);
}

namespace Detail {

// Suspends until `done()` holds at a frame update.
template <class Done> void WaitForFrame(std::coroutine_handle<Routine::promise_type> handle, Done done)
{
    auto& state = handle.promise().state;
    std::weak_ptr<RoutineState> weak = state;
    state->pending = state->scheduler->EveryUpdate([weak, done]() mutable {
        auto alive = weak.lock();
        if (!alive || !done(*alive->scheduler))
            return;
        alive->pending.Dispose();
        Resume(alive);
    });
}

} // namespace Detail

// Resumes after `frames` frame updates; zero or fewer does not suspend.
inline auto WaitFrames(std::int64_t frames)
{
    struct Awaiter {
        std::int64_t frames;
        bool await_ready() const noexcept { return frames <= 0; }
        void await_suspend(std::coroutine_handle<Routine::promise_type> handle)
        {
            Detail::WaitForFrame(handle, [left = frames](IFrameScheduler&) mutable { return --left <= 0; });
        }
        void await_resume() const noexcept { }
    };
    return Awaiter { frames };
}

inline auto NextFrame()
{
    return WaitFrames(1);
}

// Resumes at the first frame update at which `seconds` of frame time have passed (at least one frame).
inline auto WaitSeconds(double seconds)
{
    struct Awaiter {
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<Routine::promise_type> handle)
        {
            const double due = handle.promise().state->scheduler->Time() + seconds;
            Detail::WaitForFrame(handle, [due](IFrameScheduler& scheduler) { return scheduler.Time() + 1e-9 >= due; });
        }
        void await_resume() const noexcept { }
    };
    return Awaiter { seconds };
}

// co_await on an observable: the first value, or the error thrown inside the routine.
template <class T> auto operator co_await(Observable<T> source)
{
    struct Awaiter {
        Observable<T> source;
        std::optional<T> value;
        Error error;
        bool settled = false;
        bool suspended = false;

        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<Routine::promise_type> handle)
        {
            auto& state = handle.promise().state;
            std::weak_ptr<Detail::RoutineState> weak = state;
            auto settle = [this, weak] {
                if (settled)
                    return;
                settled = true;
                if (!suspended)
                    return; // delivered during Subscribe: the routine goes on without suspending
                if (auto alive = weak.lock()) {
                    alive->pending.Dispose();
                    Detail::Resume(alive);
                }
            };
            Subscription subscription = source.Subscribe(
                [this, settle](const T& v) mutable {
                    if (settled)
                        return;
                    value = v;
                    settle();
                },
                [this, settle](const Error& e) mutable {
                    if (settled)
                        return;
                    error = e;
                    settle();
                },
                [this, settle]() mutable {
                    if (settled)
                        return;
                    error = std::make_exception_ptr(std::runtime_error("sequence completed with no value"));
                    settle();
                });
            if (settled)
                return false;
            suspended = true;
            state->pending = std::move(subscription);
            return true;
        }
        T await_resume()
        {
            if (error)
                std::rethrow_exception(error);
            return std::move(*value);
        }
    };
    return Awaiter { std::move(source) };
}

} // namespace Platform::Rx
