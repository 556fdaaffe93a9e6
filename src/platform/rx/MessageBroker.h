#pragma once

#include "platform/rx/Subject.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Platform::Rx {

// App-wide channel of messages keyed by their exact type. Created once by the composition root and
// handed to whoever publishes or receives. Publish delivers synchronously to the receivers present
// at that moment; nothing is kept for later receivers. Main thread only.
class MessageBroker {
public:
    MessageBroker() = default;
    MessageBroker(const MessageBroker&) = delete;
    MessageBroker& operator=(const MessageBroker&) = delete;

    template <class T> void Publish(const T& message)
    {
        auto found = _subjects.find(std::type_index(typeid(T)));
        if (found == _subjects.end())
            return;
        // Held here so a receiver that destroys the broker cannot pull the subject away mid-delivery.
        auto subject = std::static_pointer_cast<Subject<T>>(found->second);
        subject->OnNext(message);
    }

    // Every message of type T published from the moment of subscription on. After the broker is
    // gone, a new subscription completes at once.
    template <class T> Observable<T> Receive()
    {
        auto& slot = _subjects[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<Subject<T>>();
        return std::static_pointer_cast<Subject<T>>(slot)->AsObservable();
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> _subjects;
};

} // namespace Platform::Rx
