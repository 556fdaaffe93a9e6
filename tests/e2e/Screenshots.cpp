/*
 * Loads the run's PNG files as RGBA pixels and counts the pixels that differ between two of them.
 * Both readers give an empty image on failure. The count turns an empty first image or unequal
 * sizes into -1, so a failed read does not pass for "nothing changed".
 */
#include "Screenshots.h"

#include "platform/image/Codec.h"
#include "platform/image/Convert.h"
#include "platform/storage/Files.h"

#include <gtest/gtest.h>

namespace Tintara::Testing {

Platform::Image::Image ReadPng(const std::filesystem::path& path)
{
    auto bytes = Platform::Storage::ReadFile(path);
    EXPECT_TRUE(bytes) << path;
    if (!bytes)
        return {};
    auto image = Platform::Image::DecodePng(*bytes);
    EXPECT_TRUE(image) << path << ": " << image.GetError().Message;
    return image ? Platform::Image::ToRgba8(*image) : Platform::Image::Image {};
}

Platform::Image::Image ReadPngIfAny(const std::filesystem::path& path)
{
    auto bytes = Platform::Storage::ReadFile(path);
    if (!bytes)
        return {};
    auto image = Platform::Image::DecodePng(*bytes);
    return image ? Platform::Image::ToRgba8(*image) : Platform::Image::Image {};
}

int ChangedPixels(const Platform::Image::Image& a, const Platform::Image::Image& b, int x0, int y0, int x1, int y1)
{
    if (a.IsEmpty() || a.Width != b.Width || a.Height != b.Height)
        return -1;
    int changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Rows are packed with four values a pixel: at width 360, pixel (2, 1) starts at (360
            // + 2) * 4 = 1448. The box is not clipped and must lie inside the image.
            const auto i = (static_cast<std::size_t>(y) * a.Width + x) * 4;
            changed += a.Pixels[i] != b.Pixels[i] || a.Pixels[i + 1] != b.Pixels[i + 1] ? 1 : 0;
        }
    return changed;
}

} // namespace Tintara::Testing
