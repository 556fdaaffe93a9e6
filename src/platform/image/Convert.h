#pragma once

#include "platform/image/Image.h"

namespace Platform::Image {

// Converts between pixel formats. Grey expands to equal RGB; colour to grey uses Rec. 601 luma;
// missing alpha becomes 255; dropped alpha is discarded.
Image Convert(const Image& image, PixelFormat format);
inline Image ToRgba8(const Image& image)
{
    return Convert(image, PixelFormat::Rgba8);
}
inline Image ToRgb8(const Image& image)
{
    return Convert(image, PixelFormat::Rgb8);
}

// Whether the pixel buffer matches width, height and format.
bool IsWellFormed(const Image& image);

} // namespace Platform::Image
