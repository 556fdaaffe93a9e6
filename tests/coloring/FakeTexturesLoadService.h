/*
 * Stands in for texture storage in tests by appending the arguments of each save call to a list,
 * while the inherited null service handles the other calls.
 */
#pragma once

#include "content/textures/NullTexturesLoadService.h"

#include <vector>

namespace Tintara::Testing {

// Records saves; loads are refused.
class FakeTexturesLoadService : public Game::Src::Services::NullTexturesLoadService {
public:
    using TexturePtr = Game::Src::Services::TexturePtr;
    using TextureStream = Game::Src::Services::TextureStream;
    using Picture = Game::Src::Model::Picture;
    using UserImage = Game::Src::Model::UserImage;

    // One SaveAllTextures call. It holds the pointers as they were passed, not copies of the
    // pixels, so later drawing into the same texture is visible here as well.
    struct SavedSet {
        TexturePtr Colors, SecondaryColors, Effects;
        Game::Src::Services::ConstTexturePtr PaintMap;
        SaveMode Mode;
    };
    std::vector<SavedSet> SavedAll;
    std::vector<TexturePtr> SavedPreviews;

    void SavePreviewTexture(const TexturePtr& texture, const UserImage&, SaveMode) override
    {
        // The image and the save mode are dropped; only the texture and the order of the calls can
        // be checked.
        SavedPreviews.push_back(texture);
    }
    void SaveAllTextures(const TexturePtr& colors, const TexturePtr& secondaryColors, const TexturePtr& effects,
        const Game::Src::Services::ConstTexturePtr& paintMap, const UserImage&, SaveMode mode) override
    {
        SavedAll.push_back({ colors, secondaryColors, effects, paintMap, mode });
    }
};

} // namespace Tintara::Testing
