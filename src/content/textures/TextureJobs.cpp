#include "content/textures/TextureJobs.h"

#include "platform/storage/Files.h"

#include <cstring>
#include <filesystem>

namespace Game::Src::Services::Detail {

using Platform::Core::Error;
using Platform::Core::Fail;

TextureResult DecodeTexture(
    std::span<const std::uint8_t> bytes, const std::string& name, const std::optional<Size>& required)
{
    auto image = Platform::Image::DecodeImage(bytes);
    if (!image)
        return Fail(image.GetError().ErrorKind, image.GetError().Message);
    if (required && (image->Width != required->Width || image->Height != required->Height)) {
        return Fail(Error::Kind::Invalid,
            "image is " + std::to_string(image->Width) + "x" + std::to_string(image->Height) + " but its pair is "
                + std::to_string(required->Width) + "x" + std::to_string(required->Height));
    }
    auto texture = Platform::Gfx::Texture::FromImage(*image);
    if (!texture)
        return Fail(texture.GetError().ErrorKind, texture.GetError().Message);
    (*texture)->Name = name;
    return *texture;
}

TextureResult ReadTexture(const std::string& path, const std::optional<Size>& required)
{
    auto bytes = Platform::Storage::ReadFile(path, Platform::Image::MaxFileBytes({}));
    if (!bytes)
        return Fail(bytes.GetError().ErrorKind, bytes.GetError().Message);
    return DecodeTexture(*bytes, std::filesystem::path(path).filename().string(), required);
}

Platform::Core::Expected<void> EncodeAndWrite(const Platform::Gfx::Texture& texture, const std::string& path)
{
    const auto pixels = texture.Data();
    Platform::Image::Image image;
    image.Width = texture.Width();
    image.Height = texture.Height();
    image.Format = texture.Format() == Platform::Gfx::TextureFormat::RGBA8 ? Platform::Image::PixelFormat::Rgba8
                                                                           : Platform::Image::PixelFormat::Rgb8;
    const std::size_t rowBytes = image.RowBytes();
    if (pixels.size() != rowBytes * static_cast<std::size_t>(image.Height))
        return Fail(Error::Kind::Invalid, "texture pixels do not match its size");
    // Texture rows run bottom to top, image rows top to bottom.
    image.Pixels.resize(pixels.size());
    for (int row = 0; row < image.Height; ++row)
        std::memcpy(image.Pixels.data() + rowBytes * row,
            pixels.data() + rowBytes * static_cast<std::size_t>(image.Height - 1 - row), rowBytes);
    auto png = Platform::Image::EncodePng(image);
    if (!png)
        return Fail(png.GetError().ErrorKind, png.GetError().Message);
    return Platform::Storage::WriteFileAtomic(path, *png);
}

} // namespace Game::Src::Services::Detail
