/*
 * Loads PNG files as textures in three stages: read, decode, create. Each stage that fails logs
 * the path with its reason and returns nullptr, so callers need only a null check.
 */
#include "coloring/model/DesignerImages.h"

#include "platform/core/Log.h"
#include "platform/image/Codec.h"
#include "platform/storage/Files.h"

namespace Game::Src::ColoringBook::Model::DesignerImages {

namespace Log = Platform::Core::Log;

Platform::Gfx::TexturePtr LoadPng(const std::filesystem::path& path)
{
    // The size limit is given to the read, ahead of any decoding.
    auto bytes = Platform::Storage::ReadFile(path, Platform::Image::MaxFileBytes({}));
    if (!bytes) {
        Log::Error(
            "<color=#F0E68C>Textures Model</color> - Cannot read " + path.string() + ": " + bytes.GetError().Message);
        return nullptr;
    }
    auto image = Platform::Image::DecodePng(*bytes);
    if (!image) {
        Log::Error(
            "<color=#F0E68C>Textures Model</color> - Cannot decode " + path.string() + ": " + image.GetError().Message);
        return nullptr;
    }
    auto texture = Platform::Gfx::Texture::FromImage(*image);
    if (!texture) {
        Log::Error(
            "<color=#F0E68C>Textures Model</color> - Bad image " + path.string() + ": " + texture.GetError().Message);
        return nullptr;
    }
    (*texture)->Name = path.filename().string();
    return *texture;
}

Platform::Gfx::TexturePtr Load(const std::filesystem::path& assetsFolder, const std::string& name)
{
    // The name comes without its extension; "paper" leads to images/paper.png under the assets
    // folder.
    return LoadPng(assetsFolder / "images" / (name + ".png"));
}

} // namespace Game::Src::ColoringBook::Model::DesignerImages
