/*
 * Hands out the oldest returned material and copies the template only when none is waiting.
 */
#include "platform/ui/MaterialPool.h"

namespace Platform::Ui {

MaterialPool::MaterialPool(std::shared_ptr<Gfx::Material> materialTemplate)
    : _template(std::move(materialTemplate))
{
}

std::shared_ptr<Gfx::Material> MaterialPool::Take()
{
    if (!_pool.empty()) {
        auto material = std::move(_pool.front());
        _pool.pop_front();
        return material;
    }
    if (!_template)
        return nullptr;
    ++_created;
    return std::make_shared<Gfx::Material>(*_template);
}

void MaterialPool::Return(std::shared_ptr<Gfx::Material> material)
{
    // Take may have given null; queueing it would hand null to a later caller.
    if (material)
        _pool.push_back(std::move(material));
}

} // namespace Platform::Ui
