#pragma once

#include <cstdint>
#include <vector>

namespace Platform::Image {

enum class PixelFormat { Gray8, GrayAlpha8, Rgb8, Rgba8 };

// Decoded pixels, rows top to bottom as in image files, channels interleaved.
struct Image {
    int Width = 0, Height = 0;
    PixelFormat Format = PixelFormat::Rgba8;
    std::vector<std::uint8_t> Pixels;
};

} // namespace Platform::Image
