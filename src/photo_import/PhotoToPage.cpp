/*
 * Holds the steps that take a photo's bytes to a page of regions, each usable alone and reporting
 * failure to its caller. DecodePhoto yields a checked Rgba8 image, and FitPhoto shrinks it on the
 * CPU. ProcessPhoto centres it on a white square through PhotoOnPage, runs a processor from
 * MakeProcessor over it and reads the result back from the GPU. LinesToPage then segments such a
 * result and rejects one without enough regions.
 */
#include "photo_import/PhotoToPage.h"

#include "photo_import/TextureProcessorEdge.h"
#include "photo_import/TextureProcessorShaders.h"
#include "platform/image/Codec.h"
#include "platform/image/Convert.h"

#include <algorithm>
#include <array>

namespace Game::Src::UI::Windows::Menu::PhotoImport {

using Platform::Core::Error;
using Platform::Core::Fail;

// The processor gets its own copy of programs, but that copy still refers to the same Device,
// which must therefore outlive it.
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
    // Reached only by a value outside the enum, so callers that cast a number to PhotoMode must
    // expect null.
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

Platform::Image::Image FitPhoto(const Platform::Image::Image& photo, int maxSide)
{
    // A limit below 1 means no scaling. The photo returned here keeps its own pixel format; the
    // conversion to Rgba8 happens only on the scaling path.
    if ((photo.Width <= maxSide && photo.Height <= maxSide) || maxSide < 1)
        return photo;
    const auto source = Platform::Image::ToRgba8(photo);
    // The longer side sets the scale: 4000x3000 with maxSide 1024 gives 0.256 and so 1024x768.
    // Adding 0.5 rounds to nearest, and the clamp keeps a very thin photo at least one pixel wide.
    const double scale = static_cast<double>(maxSide) / std::max(source.Width, source.Height);
    const int w = std::clamp(static_cast<int>(source.Width * scale + 0.5), 1, maxSide);
    const int h = std::clamp(static_cast<int>(source.Height * scale + 0.5), 1, maxSide);
    Platform::Image::Image out { w, h, Platform::Image::PixelFormat::Rgba8,
        std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4u) };
    for (int y = 0; y < h; ++y) {
        // Each box ends where the next begins, so no source row is skipped or counted twice: 5
        // rows into 2 gives rows 0-1 and 2-4. The max keeps a box from being empty, which would
        // make count zero below.
        const int y0 = y * source.Height / h, y1 = std::max(y0 + 1, (y + 1) * source.Height / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * source.Width / w, x1 = std::max(x0 + 1, (x + 1) * source.Width / w);
            std::array<long, 4> sum {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += source.Pixels[(static_cast<std::size_t>(sy) * source.Width + sx) * 4u + c];
            const long count = static_cast<long>(y1 - y0) * (x1 - x0);
            for (int c = 0; c < 4; ++c)
                out.Pixels[(static_cast<std::size_t>(y) * w + x) * 4u + c] = static_cast<std::uint8_t>(sum[c] / count);
        }
    }
    return out;
}

Platform::Core::Expected<Platform::Gfx::RenderTargetPtr> PhotoOnPage(
    Platform::Gfx::GraphicsDevice& device, const Platform::Image::Image& photo, int side)
{
    // Checked before any GPU object is made, so an oversized photo ends in a message rather than a
    // failed upload.
    if (photo.Width > device.MaxTextureSize() || photo.Height > device.MaxTextureSize())
        return Fail(Error::Kind::Invalid, "the photo is larger than this GPU's textures");
    auto texture = Platform::Gfx::Texture::FromImage(photo);
    if (!texture)
        return Fail(Error::Kind::Invalid, texture.GetError().Message);
    auto input = device.CreateRenderTarget(side, side);
    // A photo that is not square leaves margins, and these have to read as blank paper.
    input->Clear({ 1, 1, 1, 1 });
    // The smaller ratio lets the whole photo fit: 2048x1024 on a side of 1024 gives 0.5, so
    // 1024x512 placed at (0, 256). A photo smaller than the page is enlarged the same way.
    const double scale = std::min(static_cast<double>(side) / photo.Width, static_cast<double>(side) / photo.Height);
    const int w = std::max(1, static_cast<int>(photo.Width * scale));
    const int h = std::max(1, static_cast<int>(photo.Height * scale));
    (*texture)->SetFilter(Platform::Gfx::FilterMode::Bilinear);
    input->Blit(*texture, nullptr, Platform::Gfx::PixelRect { (side - w) / 2, (side - h) / 2, w, h });
    return input;
}

Platform::Core::Expected<Platform::Image::Image> ProcessPhoto(
    Platform::Gfx::GraphicsDevice& device, TextureProcessor& processor, const Platform::Image::Image& photo, int side)
{
    auto input = PhotoOnPage(device, photo, side);
    if (!input)
        return Platform::Core::Unexpected<Error> { input.GetError() };
    // Same side as the input, because processors refuse targets of different sizes.
    auto output = device.CreateRenderTarget(side, side);
    if (!processor.Process(*input, output))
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
