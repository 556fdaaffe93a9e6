#include "content/textures/PngFiles.h"

#include "platform/image/Codec.h"
#include "platform/storage/Files.h"

namespace Game::Src::Services {

Platform::Core::Expected<void> WritePng(const Platform::Image::Image& image, const std::filesystem::path& path)
{
    TINTARA_TRY_ASSIGN(auto png, Platform::Image::EncodePng(image));
    return Platform::Storage::WriteFileAtomic(path, png);
}

Platform::Core::Expected<void> WriteTexturePng(const Platform::Gfx::Texture& texture, const std::filesystem::path& path)
{
    return WritePng(texture.ToImage(), path);
}

} // namespace Game::Src::Services
