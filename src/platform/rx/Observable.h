#pragma once

#include "platform/rx/Subscription.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Platform::Rx {

// The empty value of payload-free streams.
struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

// Errors travel on streams as exception values; nothing is thrown across a subscription.
using Error = std::exception_ptr;

template <class T> struct Observer {
    std::function<void(const T&)> OnNext;
    std::function<void(const Error&)> OnError;
    std::function<void()> OnCompleted;

    void Next(const T& value) const
    {
        if (OnNext)
            OnNext(value);
    }
    void Fail(const Error& error) const
    {
        if (OnError)
            OnError(error);
    }
    void Complete() const
    {
        if (OnCompleted)
            OnCompleted();
    }
};

// A cold or hot sequence of T described by what happens on subscribe.
// Copies share the same source; operators live in Operators.h.
template <class T> class Observable {
public:
    using ValueType = T;
    using SubscribeFunction = std::function<Subscription(Observer<T>)>;

    Observable() = default;
    explicit Observable(SubscribeFunction subscribe)
        : _subscribe(std::make_shared<SubscribeFunction>(std::move(subscribe)))
    {
    }

    Subscription Subscribe(Observer<T> observer) const
    {
        if (!_subscribe)
            return {};
        return (*_subscribe)(std::move(observer));
    }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void(const Error&)> onError = nullptr,
        std::function<void()> onCompleted = nullptr) const
    {
        return Subscribe(Observer<T> { std::move(onNext), std::move(onError), std::move(onCompleted) });
    }

    bool IsEmpty() const { return !_subscribe; }

private:
    std::shared_ptr<SubscribeFunction> _subscribe;
};

// A sequence that delivers one value and completes.
template <class T> Observable<T> Return(T value)
{
    return Observable<T>([value = std::move(value)](Observer<T> observer) {
        observer.Next(value);
        observer.Complete();
        return Subscription {};
    });
}

// A sequence that fails at once with the given error.
template <class T> Observable<T> Throw(Error error)
{
    return Observable<T>([error](Observer<T> observer) {
        observer.Fail(error);
        return Subscription {};
    });
}

template <class T, class E> Observable<T> Throw(E exception)
{
    return Throw<T>(std::make_exception_ptr(std::move(exception)));
}

} // namespace Platform::Rx
