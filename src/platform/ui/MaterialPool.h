#pragma once

#include "platform/gfx/Material.h"

#include <deque>
#include <memory>

namespace Platform::Ui {

// Copies of one template material, handed out while an effect runs and taken back after it, first
// in first out, so only views with a running effect hold one and a later effect reuses it.
class MaterialPool {
public:
    // A null template gives null materials (the effect is then not drawn).
    explicit MaterialPool(std::shared_ptr<Gfx::Material> materialTemplate);

    std::shared_ptr<Gfx::Material> Take();
    void Return(std::shared_ptr<Gfx::Material> material);

    std::size_t Pooled() const { return _pool.size(); }
    // Materials copied from the template so far.
    int Created() const { return _created; }

private:
    std::shared_ptr<Gfx::Material> _template;
    std::deque<std::shared_ptr<Gfx::Material>> _pool;
    int _created = 0;
};

} // namespace Platform::Ui
