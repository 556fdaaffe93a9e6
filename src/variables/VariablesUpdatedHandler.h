#pragma once

#include "platform/rx/Subscription.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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

    // Immutable list swapped by compare-and-swap, so readers never lock.
    std::shared_ptr<std::atomic<std::shared_ptr<const List>>> _callbacks;
    std::atomic<std::uint64_t> _nextId { 1 };
};

} // namespace Brelk::Variables
