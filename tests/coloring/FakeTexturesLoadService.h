#pragma once

#include "content/textures/ITexturesLoadService.h"

#include <vector>

namespace Tintara::Testing {

// Records saves; loads are refused.
class FakeTexturesLoadService : public Game::Src::Services::ITexturesLoadService {
public:
    using TexturePtr = Game::Src::Services::TexturePtr;
    using TextureStream = Game::Src::Services::TextureStream;
    using Picture = Game::Src::Model::Picture;
    using UserImage = Game::Src::Model::UserImage;

    struct SavedSet {
        TexturePtr Colors, SecondaryColors, Effects;
        Game::Src::Services::ConstTexturePtr PaintMap;
        SaveMode Mode;
    };
    std::vector<SavedSet> SavedAll;
    std::vector<TexturePtr> SavedPreviews;

    TextureStream GetTexture(const std::string&, const std::string&, Game::Src::Services::ProgressObserver) override
    {
        return {};
    }
    TextureStream GetPicturePreview(const Picture&) override { return {}; }
    TextureStream GetPreviewTexture(const UserImage&) override { return {}; }
    TextureStream GetCategoryHeader(const Game::Src::Model::Category&) override { return {}; }
    void AddToCache(const std::string&, const TexturePtr&) override {}
    void UpdateCacheEntry(const std::string&) override {}
    void UpdatePicturePreviewCacheEntry(const Picture&) override {}
    void RemoveFromCache(const std::string&) override {}
    void RemovePreviewTextureFromCache(const Picture&) override {}
    void RemovePaintingTexturesFromCache(const Picture&) override {}
    void RemoveUserTexturesFromCache(const UserImage&) override {}
    void RemoveBrushTextureFromCache(const std::string&) override {}
    Platform::Core::Expected<void> SaveTexture(const TexturePtr&, const std::string&) override { return {}; }
    void SaveTextureAsync(const TexturePtr&, const std::string&) override {}
    void SavePreviewTexture(const TexturePtr& texture, const UserImage&, SaveMode) override
    {
        SavedPreviews.push_back(texture);
    }
    void SaveAllTextures(const TexturePtr& colors, const TexturePtr& secondaryColors, const TexturePtr& effects,
                         const Game::Src::Services::ConstTexturePtr& paintMap, const UserImage&, SaveMode mode) override
    {
        SavedAll.push_back({colors, secondaryColors, effects, paintMap, mode});
    }
};

} // namespace Tintara::Testing
