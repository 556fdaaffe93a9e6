#pragma once

#include "platform/rx/MessageBroker.h"
#include "shell/common/AbstractEvent.h"

#include <concepts>

namespace Game::Src::Common {

template <class T>
concept AppEvent = std::derived_from<T, AbstractEvent>;

// App-wide events over the message broker the composition root made. Events are matched by
// exact type and delivered synchronously; an event with no receiver at that moment is dropped.
// Main thread only.
class EventDispatcher {
public:
    explicit EventDispatcher(Platform::Rx::MessageBroker& broker)
        : _broker(broker)
    {
    }

    // Calls every current receiver of T before it returns.
    template <AppEvent T> void Publish(const T& eventData) { _broker.Publish<T>(eventData); }

    // Every event of type T published from the moment of subscription on.
    template <AppEvent T> Platform::Rx::Observable<T> Receive() { return _broker.Receive<T>(); }

private:
    Platform::Rx::MessageBroker& _broker;
};

} // namespace Game::Src::Common
