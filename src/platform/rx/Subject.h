#pragma once

#include "platform/rx/Observable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Platform::Rx {

namespace Detail {

// Observers of one hot stream. Delivery walks a snapshot so that observers may subscribe,
// dispose or publish again from inside a callback (main thread only).
template <class T> class ObserverList {
public:
    struct Entry {
        Observer<T> observer;
        bool active = true;
    };

    std::shared_ptr<Entry> Add(Observer<T> observer)
    {
        auto entry = std::make_shared<Entry>(Entry { std::move(observer) });
        _entries.push_back(entry);
        return entry;
    }
    void Remove(const std::shared_ptr<Entry>& entry)
    {
        entry->active = false;
        std::erase(_entries, entry);
    }
    template <class Deliver> void ForEach(Deliver deliver)
    {
        auto snapshot = _entries;
        for (auto& entry : snapshot)
            if (entry->active)
                deliver(entry->observer);
    }
    void Clear()
    {
        for (auto& entry : _entries)
            entry->active = false;
        _entries.clear();
    }
    bool Empty() const { return _entries.empty(); }

private:
    std::vector<std::shared_ptr<Entry>> _entries;
};

template <class T> struct SubjectState {
    ObserverList<T> observers;
    std::optional<T> latest;
    bool completed = false;
    Error error;
};

template <class T> Subscription SubscribeToState(const std::shared_ptr<SubjectState<T>>& state, Observer<T> observer)
{
    if (state->error) {
        observer.Fail(state->error);
        return {};
    }
    if (state->completed) {
        observer.Complete();
        return {};
    }
    auto entry = state->observers.Add(std::move(observer));
    std::weak_ptr<SubjectState<T>> weak = state;
    return Subscription([weak, entry] {
        if (auto alive = weak.lock())
            alive->observers.Remove(entry);
        else
            entry->active = false;
    });
}

} // namespace Detail

namespace Detail {

// What both subjects share: the end of the stream and the observer list.
template <class T> class SubjectBase {
public:
    SubjectBase(const SubjectBase&) = delete;
    SubjectBase& operator=(const SubjectBase&) = delete;

    void OnError(const Error& error)
    {
        if (IsStopped())
            return;
        auto state = _state; // keeps the state alive if a callback destroys this subject
        state->error = error;
        state->observers.ForEach([&](const Observer<T>& o) { o.Fail(error); });
        state->observers.Clear();
    }
    void OnCompleted()
    {
        if (IsStopped())
            return;
        auto state = _state;
        state->completed = true;
        state->observers.ForEach([](const Observer<T>& o) { o.Complete(); });
        state->observers.Clear();
    }

    bool HasObservers() const { return !_state->observers.Empty(); }
    bool IsCompleted() const { return _state->completed; }
    bool HasFailed() const { return static_cast<bool>(_state->error); }

protected:
    SubjectBase()
        : _state(std::make_shared<SubjectState<T>>())
    {
    }
    ~SubjectBase() = default;

    bool IsStopped() const { return _state->completed || _state->error; }
    // Delivers to the observers present now; `remember` also keeps the value for replay.
    void Publish(const T& value, bool remember)
    {
        if (IsStopped())
            return;
        auto state = _state;
        if (remember)
            state->latest = value;
        state->observers.ForEach([&](const Observer<T>& o) { o.Next(value); });
    }
    template <class SubscribeToState> Observable<T> MakeObservable(SubscribeToState subscribe) const
    {
        std::weak_ptr<SubjectState<T>> weak = _state;
        return Observable<T>([weak, subscribe](Observer<T> observer) {
            if (auto state = weak.lock())
                return subscribe(state, std::move(observer));
            observer.Complete();
            return Subscription {};
        });
    }

    std::shared_ptr<SubjectState<T>> _state;
};

} // namespace Detail

// Plain publisher: reaches only the observers present when a value is published.
template <class T> class Subject : public Detail::SubjectBase<T> {
public:
    Subject() = default;

    void OnNext(const T& value) { this->Publish(value, false); }

    Subscription Subscribe(Observer<T> observer) { return Detail::SubscribeToState(this->_state, std::move(observer)); }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void(const Error&)> onError = nullptr,
        std::function<void()> onCompleted = nullptr)
    {
        return Subscribe(Observer<T> { std::move(onNext), std::move(onError), std::move(onCompleted) });
    }

    Observable<T> AsObservable() const
    {
        return this->MakeObservable([](const auto& state, Observer<T> observer) {
            return Detail::SubscribeToState(state, std::move(observer));
        });
    }
};

// Replays the latest value (if any) to every new observer, then publishes later ones.
// After completion a new observer gets the latest value and then the completion;
// after an error, only the error.
template <class T> class ReplaySubject : public Detail::SubjectBase<T> {
public:
    ReplaySubject() = default;
    explicit ReplaySubject(T seed) { this->_state->latest = std::move(seed); }

    void OnNext(const T& value) { this->Publish(value, true); }

    Subscription Subscribe(Observer<T> observer) { return SubscribeWithReplay(this->_state, std::move(observer)); }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void(const Error&)> onError = nullptr,
        std::function<void()> onCompleted = nullptr)
    {
        return Subscribe(Observer<T> { std::move(onNext), std::move(onError), std::move(onCompleted) });
    }

    Observable<T> AsObservable() const
    {
        return this->MakeObservable(
            [](const auto& state, Observer<T> observer) { return SubscribeWithReplay(state, std::move(observer)); });
    }

    const std::optional<T>& Latest() const { return this->_state->latest; }

private:
    static Subscription SubscribeWithReplay(const std::shared_ptr<Detail::SubjectState<T>>& state, Observer<T> observer)
    {
        if (state->error) {
            observer.Fail(state->error);
            return {};
        }
        if (state->latest)
            observer.Next(*state->latest);
        // The replayed value may have completed or failed the stream from inside the callback.
        return Detail::SubscribeToState(state, std::move(observer));
    }
};

} // namespace Platform::Rx
