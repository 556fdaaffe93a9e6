#pragma once

#include "platform/image/Image.h"

#include <cstdint>
#include <optional>

namespace Tools::LineGen {

// A coloured-in version of a picture, shown as its category's tile: each segment gets a colour of
// a soft palette chosen from the seed, the lines are drawn over, and the result is scaled to size.
std::optional<Platform::Image::Image> ColouredHeader(
    const Platform::Image::Image& segments, const Platform::Image::Image& outlines, std::uint64_t seed, int size);

} // namespace Tools::LineGen
