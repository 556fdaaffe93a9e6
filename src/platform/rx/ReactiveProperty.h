#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

#include <memory>
#include <utility>

namespace Platform::Rx {

// An observable value that publishes only real changes. New subscribers of AsObservable() get
// the current value first; Changes() delivers later values only. Main thread only.
template <class T> class ReactiveProperty {
public:
    ReactiveProperty()
        : ReactiveProperty(T {})
    {
    }
    explicit ReactiveProperty(T value)
        : _state(std::make_shared<State>(std::move(value)))
    {
    }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& CurrentValue() const { return _state->value; }
    void SetCurrentValue(const T& value)
    {
        if (value == _state->value)
            return;
        ForceSetValue(value);
    }
    // Stores and publishes even when the value is unchanged.
    void ForceSetValue(const T& value)
    {
        auto state = _state; // a subscriber may destroy this property
        state->value = value;
        state->changes.OnNext(value);
    }

    Observable<T> Changes() const { return _state->changes.AsObservable(); }
    Observable<T> AsObservable() const
    {
        std::weak_ptr<State> weak = _state;
        return Observable<T>([weak](Observer<T> observer) {
            auto state = weak.lock();
            if (!state) {
                observer.Complete();
                return Subscription {};
            }
            observer.Next(state->value);
            return state->changes.Subscribe(std::move(observer));
        });
    }

private:
    struct State {
        explicit State(T initial)
            : value(std::move(initial))
        {
        }
        T value;
        Subject<T> changes;
    };
    std::shared_ptr<State> _state;
};

} // namespace Platform::Rx
