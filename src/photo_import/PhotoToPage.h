#pragma once

#include "photo_import/TextureProcessor.h"
#include "pipeline/Segmenter.h"
#include "platform/core/Expected.h"
#include "platform/image/Image.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Game::Src::UI::Windows::Menu::PhotoImport {

enum class PhotoMode { Lines, Grayscale, BlackAndWhite };

// The processor of a mode, not yet initialised; its Amount is the mode's starting strength.
std::unique_ptr<TextureProcessor> MakeProcessor(PhotoMode mode, const ProcessorPrograms& programs);

struct PhotoLimits {
    // Photos are decoded up to this side, and must reach MinSide on both sides.
    int MaxSide = 8192;
    int MinSide = 32;
};

// A photo decoded and checked: an image, not too large to decode, not too small to draw from.
// The error says in words what is wrong with it.
Platform::Core::Expected<Platform::Image::Image> DecodePhoto(
    std::span<const std::uint8_t> bytes, const PhotoLimits& limits = {});

// The photo (as Rgba8) scaled down with a box filter so its longer side is at most maxSide; a photo that
// fits is returned as it is. A page of maxSide pixels loses nothing, and the GPU never gets a
// texture larger than the page.
Platform::Image::Image FitPhoto(const Platform::Image::Image& photo, int maxSide);

// The photo fitted into a white square page of `side` pixels, on the GPU: the input of a processor.
Platform::Core::Expected<Platform::Gfx::RenderTargetPtr> PhotoOnPage(
    Platform::Gfx::GraphicsDevice& device, const Platform::Image::Image& photo, int side);

// The photo fitted into a white square page of `side` pixels and run through the processor
// (initialised by the caller).
Platform::Core::Expected<Platform::Image::Image> ProcessPhoto(
    Platform::Gfx::GraphicsDevice& device, TextureProcessor& processor, const Platform::Image::Image& photo, int side);

// The processed lines cleaned and segmented into a page to colour; a page with fewer than two
// regions (a blank or grey photo) is refused: there would be nothing to fill.
Platform::Core::Expected<Tools::Pipeline::SegmentResult> LinesToPage(const Platform::Image::Image& lines);

} // namespace Game::Src::UI::Windows::Menu::PhotoImport
