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
    auto bytes = Platform::Storage::ReadFile(path);
    if (!bytes)
        return Fail(bytes.GetError().ErrorKind, bytes.GetError().Message);
    return DecodeTexture(*bytes, std::filesystem::path(path).filename().string(), required);
}

PixelSnapshot Snapshot(const Platform::Gfx::Texture& texture)
{
    const auto data = texture.Data();
    return { texture.Width(), texture.Height(), texture.Format(), std::vector<std::uint8_t>(data.begin(), data.end()) };
}

Platform::Core::Expected<void> EncodeAndWrite(const PixelSnapshot& snapshot, const std::string& path)
{
    Platform::Image::Image image;
    image.Width = snapshot.Width;
    image.Height = snapshot.Height;
    image.Format = snapshot.Format == Platform::Gfx::TextureFormat::RGBA8 ? Platform::Image::PixelFormat::Rgba8
                                                                          : Platform::Image::PixelFormat::Rgb8;
    const std::size_t rowBytes = image.RowBytes();
    if (snapshot.BottomUpPixels.size() != rowBytes * static_cast<std::size_t>(image.Height))
        return Fail(Error::Kind::Invalid, "texture pixels do not match its size");
    image.Pixels.resize(snapshot.BottomUpPixels.size());
    for (int row = 0; row < image.Height; ++row)
        std::memcpy(image.Pixels.data() + rowBytes * row,
            snapshot.BottomUpPixels.data() + rowBytes * static_cast<std::size_t>(image.Height - 1 - row), rowBytes);
    auto png = Platform::Image::EncodePng(image);
    if (!png)
        return Fail(png.GetError().ErrorKind, png.GetError().Message);
    return Platform::Storage::WriteFileAtomic(path, *png);
}

} // namespace Game::Src::Services::Detail
