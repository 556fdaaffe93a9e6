/*
 * Encodes pixels to PNG completely in memory and then hands the bytes to the atomic write.
 * WriteTexturePng reads most textures in place through a row view and falls back to WritePng, by
 * way of an Image copy, for the rest.
 */
#include "content/textures/PngFiles.h"

#include "platform/image/Codec.h"
#include "platform/image/FastPngWriter.h"
#include "platform/storage/Files.h"

#include <cstddef>

namespace Game::Src::Services {

Platform::Core::Expected<void> WritePng(const Platform::Image::Image& image, const std::filesystem::path& path)
{
    TINTARA_TRY_ASSIGN(auto png, Platform::Image::EncodePng(image));
    return Platform::Storage::WriteFileAtomic(path, png);
}

Platform::Core::Expected<void> WriteTexturePng(const Platform::Gfx::Texture& texture, const std::filesystem::path& path)
{
    using Platform::Gfx::TextureFormat;
    const auto pixels = texture.Data();
    // The row view below describes just RGBA8 and RGB8, and it needs a last row to point at, so A8
    // and empty textures take the other route.
    if (pixels.empty() || texture.Format() == TextureFormat::A8)
        return WritePng(texture.ToImage(), path);
    // Encoded from the texture's own rows, last one first: a paint layer needs no second copy to be saved.
    const auto stride = static_cast<std::ptrdiff_t>(texture.Width()) * Platform::Gfx::BytesPerPixel(texture.Format());
    // For a 4 x 3 RGBA8 texture the stride is 16: reading starts at byte 32 and steps by -16,
    // giving rows at 32, 16 and 0.
    const Platform::Image::ImageRows rows { texture.Width(), texture.Height(),
        texture.Format() == TextureFormat::RGBA8 ? Platform::Image::PixelFormat::Rgba8
                                                 : Platform::Image::PixelFormat::Rgb8,
        pixels.data() + stride * (texture.Height() - 1), -stride };
    TINTARA_TRY_ASSIGN(auto png, Platform::Image::EncodePngFast(rows));
    return Platform::Storage::WriteFileAtomic(path, png);
}

} // namespace Game::Src::Services
