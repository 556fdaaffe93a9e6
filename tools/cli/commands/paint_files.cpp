/*
 * Moves PNG files between disk and textures for the paint command. Loading runs read, decode and
 * upload in turn and stops at the first error. Saving goes from the saver's overrides through one
 * private method to SavePng. That method records failures in a flag, because several overrides
 * return nothing; the session reads the flag after a save.
 */
#include "commands/paint_files.h"

#include "content/textures/PngFiles.h"
#include "platform/core/Log.h"
#include "platform/image/Codec.h"
#include "platform/storage/Files.h"

#include <utility>

namespace Tools::Cli::Paint {

using Platform::Core::Error;
using Platform::Core::Fail;

Platform::Core::Expected<Platform::Gfx::TexturePtr> LoadPng(const std::filesystem::path& path)
{
    // The read is capped by the codec's own file limit. Each step passes its error on unchanged,
    // so callers can tell a missing file from a broken image.
    TINTARA_TRY_ASSIGN(auto bytes, Platform::Storage::ReadFile(path, Platform::Image::MaxFileBytes({})));
    TINTARA_TRY_ASSIGN(auto image, Platform::Image::DecodePng(bytes));
    TINTARA_TRY_ASSIGN(auto texture, Platform::Gfx::Texture::FromImage(std::move(image)));
    texture->Name = path.filename().string();
    return texture;
}

Platform::Core::Expected<void> SavePng(
    const Game::Src::Services::ConstTexturePtr& texture, const std::filesystem::path& path)
{
    // A null texture becomes an ordinary error here, since the next statement dereferences it.
    if (!texture)
        return Fail(Error::Kind::Invalid, "no texture for " + path.string());
    return Game::Src::Services::WriteTexturePng(*texture, path);
}

Platform::Core::Expected<void> WorkFolderSaver::SaveTexture(
    const Platform::Gfx::TexturePtr& texture, const std::string& path)
{
    return Write(texture, path);
}

// The one place where a save can fail and be noticed. The flag is never cleared, so after one
// failed file Failed() stays true for the saver's lifetime, even if later saves succeed.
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
    // Write logs a failure and records it for the command's exit status.
    static_cast<void>(SaveTexture(texture, userImage.PreviewTexturePath(_folder.string())));
}

void WorkFolderSaver::SaveAllTextures(const Platform::Gfx::TexturePtr& colors,
    const Platform::Gfx::TexturePtr& secondaryColors, const Platform::Gfx::TexturePtr& effects,
    const Game::Src::Services::ConstTexturePtr& paintMap, const Game::Src::Model::UserImage& userImage, SaveMode)
{
    // Write logs a failure and records it for the command's exit status.
    const std::string folder = _folder.string();
    // The four writes are independent: when one fails, the rest are still tried and each failure
    // is logged by itself.
    static_cast<void>(SaveTexture(colors, userImage.ColorsTexturePath(folder)));
    static_cast<void>(SaveTexture(secondaryColors, userImage.ColorsSecondaryTexturePath(folder)));
    static_cast<void>(SaveTexture(effects, userImage.EffectsTexturePath(folder)));
    // The paint map is a pointer to a const texture, which SaveTexture does not take, so it goes
    // to Write directly.
    static_cast<void>(Write(paintMap, userImage.PaintMapTexturePath(folder)));
}

} // namespace Tools::Cli::Paint
