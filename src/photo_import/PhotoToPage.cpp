#include "photo_import/PhotoToPage.h"

#include "photo_import/TextureProcessorEdge.h"
#include "photo_import/TextureProcessorShaders.h"
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"

#include <algorithm>

namespace Game::Src::UI::Windows::Menu::PhotoImport {

using Platform::Core::Error;
using Platform::Core::Fail;

std::unique_ptr<TextureProcessor> MakeProcessor(PhotoMode mode, const ProcessorPrograms& programs)
{
    switch (mode) {
    case PhotoMode::Lines:
        return std::make_unique<TextureProcessorEdge>(programs);
    case PhotoMode::Grayscale:
        return std::make_unique<TextureProcessorGrayscale>(programs);
    case PhotoMode::BlackAndWhite:
        return std::make_unique<TextureProcessorBlackAndWhite>(programs);
    }
    return nullptr;
}

Platform::Core::Expected<Platform::Image::Image> DecodePhoto(
    std::span<const std::uint8_t> bytes, const PhotoLimits& limits)
{
    if (bytes.empty())
        return Fail(Error::Kind::Invalid, "the file is empty");
    auto decoded = Platform::Image::DecodeImage(bytes, { limits.MaxSide, limits.MaxSide });
    if (!decoded)
        return Fail(Error::Kind::Invalid, "not a usable photo (" + decoded.GetError().Message + ")");
    if (decoded->Width < limits.MinSide || decoded->Height < limits.MinSide)
        return Fail(Error::Kind::Invalid,
            "the photo is too small (" + std::to_string(decoded->Width) + "x" + std::to_string(decoded->Height)
                + ", at least " + std::to_string(limits.MinSide) + " on each side)");
    return Platform::Image::ToRgba8(*decoded);
}

Platform::Core::Expected<Platform::Image::Image> ProcessPhoto(
    Platform::Gfx::GraphicsDevice& device, TextureProcessor& processor, const Platform::Image::Image& photo, int side)
{
    if (photo.Width > device.MaxTextureSize() || photo.Height > device.MaxTextureSize())
        return Fail(Error::Kind::Invalid, "the photo is larger than this GPU's textures");
    auto texture = Platform::Gfx::Texture::FromImage(photo);
    if (!texture)
        return Fail(Error::Kind::Invalid, texture.GetError().Message);
    auto input = device.CreateRenderTarget(side, side);
    input->Clear({ 1, 1, 1, 1 });
    const double scale = std::min(static_cast<double>(side) / photo.Width, static_cast<double>(side) / photo.Height);
    const int w = std::max(1, static_cast<int>(photo.Width * scale));
    const int h = std::max(1, static_cast<int>(photo.Height * scale));
    (*texture)->SetFilter(Platform::Gfx::FilterMode::Bilinear);
    input->Blit(*texture, nullptr, Platform::Gfx::PixelRect { (side - w) / 2, (side - h) / 2, w, h });
    auto output = device.CreateRenderTarget(side, side);
    if (!processor.Process(input, output))
        return Fail(Error::Kind::Invalid, "the photo could not be processed");
    return output->ReadImage();
}

Platform::Core::Expected<Tools::Pipeline::SegmentResult> LinesToPage(const Platform::Image::Image& lines)
{
    auto page = Tools::Pipeline::Segment(lines, {});
    if (!page)
        return Fail(Error::Kind::Invalid, "the lines make no page: " + page.GetError().Message);
    if (page->RegionCount < 2)
        return Fail(Error::Kind::Invalid, "the photo shows no shapes to colour");
    return page;
}

} // namespace Game::Src::UI::Windows::Menu::PhotoImport
