/*
 * Keeps a list of callbacks and runs them in the order they were added. Each change copies the
 * list and swaps the copy in under the lock, while raising walks the list it fetched at the start.
 * A callback may thus add or remove others: an added one first runs at the next raise, a removed
 * one may still run in this one.
 */
#include "variables/VariablesUpdatedHandler.h"

#include <algorithm>

namespace Brelk::Variables {

std::shared_ptr<const VariablesUpdatedHandler::List> VariablesUpdatedHandler::Slot::Snapshot()
{
    std::lock_guard lock(Mutex);
    return Callbacks;
}

// The lock is held while change runs, so change must not call Snapshot or Replace itself.
void VariablesUpdatedHandler::Slot::Replace(const std::function<void(List&)>& change)
{
    std::lock_guard lock(Mutex);
    auto next = std::make_shared<List>(*Callbacks);
    change(*next);
    Callbacks = std::move(next);
}

VariablesUpdatedHandler::VariablesUpdatedHandler()
    : _slot(std::make_shared<Slot>())
{
}

Platform::Rx::Subscription VariablesUpdatedHandler::AddUpdated(Callback callback)
{
    // Shared, so copying the list copies pointers and not the callables.
    auto function = std::make_shared<Callback>(std::move(callback));
    std::uint64_t id = 0;
    _slot->Replace([&](List& list) {
        id = _slot->NextId++;
        list.push_back(Entry { id, function });
    });
    // Weak, so a subscription does not keep the list alive and ending it after the handler is gone
    // does nothing.
    std::weak_ptr<Slot> weak = _slot;
    return Platform::Rx::Subscription([weak, id] {
        if (auto slot = weak.lock())
            slot->Replace(
                [id](List& list) { std::erase_if(list, [id](const Entry& entry) { return entry.Id == id; }); });
    });
}

void VariablesUpdatedHandler::VariablesUpdated() const
{
    const auto callbacks = _slot->Snapshot();
    for (const auto& entry : *callbacks)
        (*entry.Function)();
}

bool VariablesUpdatedHandler::HasCallbacks() const
{
    return !_slot->Snapshot()->empty();
}

} // namespace Brelk::Variables
