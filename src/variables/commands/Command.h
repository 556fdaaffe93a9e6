#pragma once

#include "platform/core/Math.h"
#include "platform/rx/Subject.h"

#include <concepts>
#include <functional>

namespace Variables::Source::Commands {

// Common base so commands of every payload can be kept together.
class CommandBase {
public:
    virtual ~CommandBase() = default;
};

// A stateless action channel: an execution reaches the subscribers present at that moment,
// synchronously and in subscription order (re-entrantly). `Command<>` carries no payload.
template <class T = Platform::Rx::Unit> class Command : public CommandBase {
public:
    Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    bool Execute(const T& value)
    {
        _subject.OnNext(value);
        return true;
    }
    bool Execute() requires std::same_as<T, Platform::Rx::Unit> { return Execute(Platform::Rx::Unit {}); }

    Platform::Rx::Subscription Subscribe(Platform::Rx::Observer<T> observer)
    {
        return _subject.Subscribe(std::move(observer));
    }
    Platform::Rx::Subscription Subscribe(std::function<void(const T&)> onNext)
    {
        return _subject.Subscribe(std::move(onNext));
    }
    Platform::Rx::Observable<T> AsObservable() const { return _subject.AsObservable(); }

private:
    Platform::Rx::Subject<T> _subject;
};

class IntCommand : public Command<int> { };
class Vector2Command : public Command<Platform::Core::Vector2> { };

} // namespace Variables::Source::Commands
