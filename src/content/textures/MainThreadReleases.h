#pragma once

#include "platform/gfx/Texture.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Game::Src::Services {

// Textures the background jobs are done with, dropped on the main thread: the last owner of a
// texture frees its GL name, which only the main thread may do. Add is thread-safe.
class MainThreadReleases {
public:
    using ConstTexturePtr = std::shared_ptr<const Platform::Gfx::Texture>;

    void Add(ConstTexturePtr texture)
    {
        std::lock_guard lock(_mutex);
        _textures.push_back(std::move(texture));
    }
    // Main thread only.
    void Collect()
    {
        std::vector<ConstTexturePtr> done;
        {
            std::lock_guard lock(_mutex);
            done.swap(_textures);
        }
    }

private:
    std::mutex _mutex;
    std::vector<ConstTexturePtr> _textures;
};

} // namespace Game::Src::Services
