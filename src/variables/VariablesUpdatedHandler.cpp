#include "variables/VariablesUpdatedHandler.h"

namespace Brelk::Variables {

VariablesUpdatedHandler::VariablesUpdatedHandler()
    : _callbacks(std::make_shared<std::atomic<std::shared_ptr<const List>>>(std::make_shared<const List>()))
{
}

Platform::Rx::Subscription VariablesUpdatedHandler::AddUpdated(Callback callback)
{
    const std::uint64_t id = _nextId.fetch_add(1);
    auto function = std::make_shared<Callback>(std::move(callback));
    auto current = _callbacks->load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        next->push_back(Entry { id, function });
        if (_callbacks->compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
            break;
    }
    std::weak_ptr<std::atomic<std::shared_ptr<const List>>> weak = _callbacks;
    return Platform::Rx::Subscription([weak, id] {
        auto slot = weak.lock();
        if (!slot)
            return;
        auto current = slot->load();
        for (;;) {
            auto next = std::make_shared<List>();
            for (const auto& entry : *current)
                if (entry.Id != id)
                    next->push_back(entry);
            if (slot->compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
                break;
        }
    });
}

void VariablesUpdatedHandler::VariablesUpdated() const
{
    auto callbacks = _callbacks->load();
    for (const auto& entry : *callbacks)
        (*entry.Function)();
}

bool VariablesUpdatedHandler::HasCallbacks() const
{
    return !_callbacks->load()->empty();
}

} // namespace Brelk::Variables
