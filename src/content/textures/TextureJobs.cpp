/*
 * Turns encoded image bytes into a named texture. ReadTexture loads a file and passes its bytes to
 * DecodeTexture, which can also be given bytes already in memory. A failure at any stage keeps its
 * kind and message, so callers can tell a missing file from a bad image.
 */
#include "content/textures/TextureJobs.h"

#include "platform/storage/Files.h"

#include <filesystem>
#include <utility>

namespace Game::Src::Services::Detail {

using Platform::Core::Error;
using Platform::Core::Fail;

TextureResult DecodeTexture(
    std::span<const std::uint8_t> bytes, const std::string& name, const std::optional<Size>& required)
{
    auto image = Platform::Image::DecodeImage(bytes);
    if (!image)
        return Fail(image.GetError().ErrorKind, image.GetError().Message);
    // Compared before the texture is built: a 1024x1024 image with 2048x2048 required ends here as
    // Invalid.
    if (required && (image->Width != required->Width || image->Height != required->Height)) {
        return Fail(Error::Kind::Invalid,
            "image is " + std::to_string(image->Width) + "x" + std::to_string(image->Height) + " but its pair is "
                + std::to_string(required->Width) + "x" + std::to_string(required->Height));
    }
    auto texture = Platform::Gfx::Texture::FromImage(std::move(*image));
    if (!texture)
        return Fail(texture.GetError().ErrorKind, texture.GetError().Message);
    (*texture)->Name = name;
    return *texture;
}

TextureResult ReadTexture(const std::string& path, const std::optional<Size>& required)
{
    // The size limit stops an oversized file before the decoder sees it.
    auto bytes = Platform::Storage::ReadFile(path, Platform::Image::MaxFileBytes({}));
    if (!bytes)
        return Fail(bytes.GetError().ErrorKind, bytes.GetError().Message);
    return DecodeTexture(*bytes, std::filesystem::path(path).filename().string(), required);
}

} // namespace Game::Src::Services::Detail
