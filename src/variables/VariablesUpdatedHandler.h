#pragma once

#include "platform/rx/Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Brelk::Variables {

// The one "remote settings changed" event. Registration may happen from any thread; raising
// happens on the main thread. Created once by the composition root and handed to the variables.
class VariablesUpdatedHandler {
public:
    using Callback = std::function<void()>;

    VariablesUpdatedHandler();
    VariablesUpdatedHandler(const VariablesUpdatedHandler&) = delete;
    VariablesUpdatedHandler& operator=(const VariablesUpdatedHandler&) = delete;

    // Adds a callback to `Updated`; ending the subscription removes it.
    Platform::Rx::Subscription AddUpdated(Callback callback);
    // Raises `Updated` when at least one callback is registered.
    void VariablesUpdated() const;
    bool HasCallbacks() const;

private:
    struct Entry {
        std::uint64_t Id;
        std::shared_ptr<Callback> Function;
    };
    using List = std::vector<Entry>;
    // An immutable list replaced as a whole; raising walks a snapshot without holding the lock.
    struct Slot {
        std::mutex Mutex;
        std::shared_ptr<const List> Callbacks = std::make_shared<const List>();
        std::uint64_t NextId = 1;

        std::shared_ptr<const List> Snapshot();
        void Replace(const std::function<void(List&)>& change);
    };

    // Shared with the subscriptions, which may outlive the handler.
    std::shared_ptr<Slot> _slot;
};

} // namespace Brelk::Variables
