#pragma once

#include "platform/image/Image.h"

#include <filesystem>

namespace Tintara::Testing {

// A PNG the run wrote (a screenshot, a saved texture) as RGBA; a missing or broken file fails the test
// and gives an empty image.
Platform::Image::Image ReadPng(const std::filesystem::path& path);
// The same for a file the run may rightly not have written: empty when it is missing or broken.
Platform::Image::Image ReadPngIfAny(const std::filesystem::path& path);

// Pixels whose red or green differ between two images of one size inside the box (x0, y0)-(x1, y1);
// -1 when the images cannot be compared.
int ChangedPixels(const Platform::Image::Image& a, const Platform::Image::Image& b, int x0, int y0, int x1, int y1);

} // namespace Tintara::Testing
