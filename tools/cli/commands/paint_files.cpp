#include "commands/paint_files.h"

#include "platform/core/Log.h"
#include "platform/image/Codec.h"
#include "platform/storage/Files.h"

namespace Tools::Cli::Paint {

using Platform::Core::Error;
using Platform::Core::Fail;

Platform::Core::Expected<Platform::Gfx::TexturePtr> LoadPng(const std::filesystem::path& path)
{
    auto bytes = Platform::Storage::ReadFile(path, Platform::Image::MaxFileBytes({}));
    if (!bytes)
        return Platform::Core::Unexpected<Error> { bytes.GetError() };
    auto image = Platform::Image::DecodePng(*bytes);
    if (!image)
        return Platform::Core::Unexpected<Error> { image.GetError() };
    auto texture = Platform::Gfx::Texture::FromImage(*image);
    if (!texture)
        return Platform::Core::Unexpected<Error> { texture.GetError() };
    (*texture)->Name = path.filename().string();
    return *texture;
}

Platform::Core::Expected<void> SavePng(
    const Game::Src::Services::ConstTexturePtr& texture, const std::filesystem::path& path)
{
    if (!texture)
        return Fail(Error::Kind::Invalid, "no texture for " + path.string());
    auto png = Platform::Image::EncodePng(texture->ToImage());
    if (!png)
        return Platform::Core::Unexpected<Error> { png.GetError() };
    return Platform::Storage::WriteFileAtomic(path, *png);
}

Platform::Core::Expected<void> WorkFolderSaver::SaveTexture(
    const Platform::Gfx::TexturePtr& texture, const std::string& path)
{
    return Write(texture, path);
}

Platform::Core::Expected<void> WorkFolderSaver::Write(
    const Game::Src::Services::ConstTexturePtr& texture, const std::string& path)
{
    auto saved = SavePng(texture, path);
    if (!saved) {
        _failed = true;
        Platform::Core::Log::Error("paint - cannot write " + path + ": " + saved.GetError().Message);
    }
    return saved;
}

void WorkFolderSaver::SavePreviewTexture(
    const Platform::Gfx::TexturePtr& texture, const Game::Src::Model::UserImage& userImage, SaveMode)
{
    SaveTexture(texture, userImage.PreviewTexturePath(_folder.string()));
}

void WorkFolderSaver::SaveAllTextures(const Platform::Gfx::TexturePtr& colors,
    const Platform::Gfx::TexturePtr& secondaryColors, const Platform::Gfx::TexturePtr& effects,
    const Game::Src::Services::ConstTexturePtr& paintMap, const Game::Src::Model::UserImage& userImage, SaveMode)
{
    const std::string folder = _folder.string();
    SaveTexture(colors, userImage.ColorsTexturePath(folder));
    SaveTexture(secondaryColors, userImage.ColorsSecondaryTexturePath(folder));
    SaveTexture(effects, userImage.EffectsTexturePath(folder));
    Write(paintMap, userImage.PaintMapTexturePath(folder));
}

} // namespace Tools::Cli::Paint
