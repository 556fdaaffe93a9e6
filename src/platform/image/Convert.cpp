/*
 * Converts pixel buffers one pixel at a time through a common RGBA value, so each format needs
 * just one case for reading and one for writing rather than one per pair.
 */
#include "platform/image/Convert.h"

#include <cstdint>

namespace Platform::Image {
namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
};

Rgba Read(const std::uint8_t* p, PixelFormat format)
{
    switch (format) {
    case PixelFormat::Gray8:
        return { p[0], p[0], p[0], 255 };
    case PixelFormat::GrayAlpha8:
        return { p[0], p[0], p[0], p[1] };
    case PixelFormat::Rgb8:
        return { p[0], p[1], p[2], 255 };
    case PixelFormat::Rgba8:
        return { p[0], p[1], p[2], p[3] };
    }
    return {};
}

std::uint8_t Luma(Rgba c)
{
    // The weights sum to 1000 and the 500 rounds to nearest: white stays 255, pure red gives 76745
    // / 1000 = 76.
    return static_cast<std::uint8_t>((299 * c.r + 587 * c.g + 114 * c.b + 500) / 1000);
}

void Write(std::uint8_t* p, PixelFormat format, Rgba c)
{
    switch (format) {
    case PixelFormat::Gray8:
        p[0] = Luma(c);
        break;
    case PixelFormat::GrayAlpha8:
        p[0] = Luma(c);
        p[1] = c.a;
        break;
    case PixelFormat::Rgb8:
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        break;
    case PixelFormat::Rgba8:
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
        break;
    }
}

} // namespace

bool IsWellFormed(const Image& image)
{
    if (image.Width <= 0 || image.Height <= 0)
        return false;
    // Exact match: surplus bytes fail here, though Convert ignores them.
    return image.Pixels.size() == image.RowBytes() * static_cast<std::size_t>(image.Height);
}

Image Convert(const Image& image, PixelFormat format)
{
    // Returns the copy before the size check below, so a mismatched buffer passes through
    // unchanged.
    if (image.Format == format)
        return image;
    Image out { image.Width, image.Height, format, {} };
    // Widened before multiplying, so large dimensions don't overflow int.
    const std::size_t count = static_cast<std::size_t>(image.Width) * image.Height;
    const int inStride = ChannelCount(image.Format);
    const int outStride = ChannelCount(format);
    out.Pixels.resize(count * outStride);
    // Too few input bytes gives a full-size, all-zero image instead of reading past the end.
    if (image.Pixels.size() < count * inStride)
        return out;
    const std::uint8_t* in = image.Pixels.data();
    std::uint8_t* dst = out.Pixels.data();
    for (std::size_t i = 0; i < count; ++i)
        Write(dst + i * outStride, format, Read(in + i * inStride, image.Format));
    return out;
}

} // namespace Platform::Image
