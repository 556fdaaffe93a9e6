/*
 * Implements the texture service interface with calls that finish at once, hold no state and keep
 * no reference to the textures passed in. A derived class overrides the calls it needs and
 * inherits these answers for the rest.
 */
#pragma once

#include "content/textures/ITexturesLoadService.h"

namespace Game::Src::Services {

// Loads nothing and saves nothing: the base for services that only need a few operations
// (tools that write work files, benchmarks, tests that record saves).
class NullTexturesLoadService : public ITexturesLoadService {
public:
    // An empty stream is the interface's sign for a refused request, so callers must test
    // IsEmpty() before they wait for a texture. The default arguments are declared on the
    // interface, so a call through this type has to pass all three.
    TextureStream GetTexture(const std::string&, const std::string&, ProgressObserver) override { return {}; }
    TextureStream GetPicturePreview(const Model::Picture&) override { return {}; }
    TextureStream GetPreviewTexture(const Model::UserImage&) override { return {}; }
    TextureStream GetCategoryHeader(const Model::Category&) override { return {}; }
    void AddToCache(const std::string&, const TexturePtr&) override { }
    void UpdateCacheEntry(const std::string&) override { }
    void UpdatePicturePreviewCacheEntry(const Model::Picture&) override { }
    void RemoveFromCache(const std::string&) override { }
    void RemovePreviewTextureFromCache(const Model::Picture&) override { }
    void RemovePaintingTexturesFromCache(const Model::Picture&) override { }
    void RemoveUserTexturesFromCache(const Model::UserImage&) override { }
    void RemoveBrushTextureFromCache(const std::string&) override { }
    // Returns without an error although nothing is written, so callers carry on as after a
    // finished save.
    Platform::Core::Expected<void> SaveTexture(const TexturePtr&, const std::string&) override { return {}; }
    void SaveTextureAsync(const TexturePtr&, const std::string&) override { }
    void SavePreviewTexture(const TexturePtr&, const Model::UserImage&, SaveMode) override { }
    void SaveAllTextures(const TexturePtr&, const TexturePtr&, const TexturePtr&, const ConstTexturePtr&,
        const Model::UserImage&, SaveMode) override
    {
    }
};

} // namespace Game::Src::Services
