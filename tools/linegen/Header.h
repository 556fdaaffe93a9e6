#pragma once

#include "platform/image/Image.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Tools::LineGen {

// A coloured-in version of a picture, shown as its category's tile: each segment gets a colour of
// a soft palette chosen from the seed, the lines are drawn over, and the result is scaled to size.
std::optional<Platform::Image::Image> ColouredHeader(
    const Platform::Image::Image& segments, const Platform::Image::Image& outlines, std::uint64_t seed, int size);

// A category's tile from four of its pictures: each coloured in, in a two-by-two grid.
struct PictureLayers {
    Platform::Image::Image Segments;
    Platform::Image::Image Outlines;
};
std::optional<Platform::Image::Image> ColouredCollage(
    const std::vector<PictureLayers>& pictures, std::uint64_t seed, int size);

} // namespace Tools::LineGen
