#pragma once

#include "content/textures/NullTexturesLoadService.h"
#include "platform/core/Expected.h"
#include "platform/gfx/Texture.h"

#include <filesystem>
#include <string>

namespace Tools::Cli::Paint {

// A PNG as a texture: NotFound when the file is missing, Invalid or Parse when it is not a usable image.
Platform::Core::Expected<Platform::Gfx::TexturePtr> LoadPng(const std::filesystem::path& path);
Platform::Core::Expected<void> SavePng(
    const Game::Src::Services::ConstTexturePtr& texture, const std::filesystem::path& path);

// Writes the user image's files into the work folder, synchronously, as PNG. Loads are not offered here.
class WorkFolderSaver : public Game::Src::Services::NullTexturesLoadService {
public:
    using TexturePtr = Game::Src::Services::TexturePtr;
    using TextureStream = Game::Src::Services::TextureStream;

    explicit WorkFolderSaver(std::filesystem::path folder)
        : _folder(std::move(folder))
    {
    }

    Platform::Core::Expected<void> SaveTexture(const TexturePtr& texture, const std::string& path) override;
    void SaveTextureAsync(const TexturePtr& texture, const std::string& path) override
    {
        // Write logs a failure and records it for the command's exit status.
        static_cast<void>(SaveTexture(texture, path));
    }
    void SavePreviewTexture(
        const TexturePtr& texture, const Game::Src::Model::UserImage& userImage, SaveMode mode) override;
    void SaveAllTextures(const TexturePtr& colors, const TexturePtr& secondaryColors, const TexturePtr& effects,
        const Game::Src::Services::ConstTexturePtr& paintMap, const Game::Src::Model::UserImage& userImage,
        SaveMode mode) override;

    bool Failed() const { return _failed; }

private:
    Platform::Core::Expected<void> Write(const Game::Src::Services::ConstTexturePtr& texture, const std::string& path);

    std::filesystem::path _folder;
    bool _failed = false;
};

} // namespace Tools::Cli::Paint
