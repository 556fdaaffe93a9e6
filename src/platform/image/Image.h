#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::Image {

// Channel layout of 8-bit pixels.
enum class PixelFormat { Gray8, GrayAlpha8, Rgb8, Rgba8 };

inline int ChannelCount(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Gray8:
        return 1;
    case PixelFormat::GrayAlpha8:
        return 2;
    case PixelFormat::Rgb8:
        return 3;
    case PixelFormat::Rgba8:
        return 4;
    }
    return 4;
}

// A CPU image. Rows run top to bottom, as they are stored in image files; tightly packed.
struct Image {
    int Width = 0;
    int Height = 0;
    PixelFormat Format = PixelFormat::Rgba8;
    std::vector<std::uint8_t> Pixels;

    std::size_t RowBytes() const { return static_cast<std::size_t>(Width) * ChannelCount(Format); }
    bool IsEmpty() const { return Width <= 0 || Height <= 0; }
};

// Rows of pixels kept elsewhere, top row first: an image's own, or a texture's read in reverse
// (a negative stride), so that encoding needs no copy of them.
struct ImageRows {
    int Width = 0;
    int Height = 0;
    PixelFormat Format = PixelFormat::Rgba8;
    const std::uint8_t* Top = nullptr;
    std::ptrdiff_t Stride = 0;

    static ImageRows Of(const Image& image)
    {
        return { image.Width, image.Height, image.Format, image.Pixels.data(),
            static_cast<std::ptrdiff_t>(image.RowBytes()) };
    }
    std::size_t RowBytes() const { return static_cast<std::size_t>(Width) * ChannelCount(Format); }
    const std::uint8_t* Row(int y) const { return Top + Stride * y; }
};

} // namespace Platform::Image
