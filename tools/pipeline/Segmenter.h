#pragma once

#include "platform/core/Expected.h"
#include "platform/image/Image.h"

#include <cstdint>
#include <vector>

namespace Tools::Pipeline {

// Tuning of the line-art segmentation. Darkness is 255 minus the pixel's luminance on white.
struct SegmentOptions {
    // Regions with fewer pixels than this are left uncolourable.
    int MinRegionPixels = 32;
    // Pixels at least this dark separate regions; lighter ones belong to a region.
    int BarrierDarkness = 80;
    // Pixels at least this dark are line centres: no segment grows into them.
    int CoreDarkness = 224;
};

// One picture's texture set made from its line art.
struct SegmentResult {
    Platform::Image::Image Segments; // Rgb8: R, G = index pair, B = size
    Platform::Image::Image Outlines; // Rgba8: black lines, anti-aliasing as alpha
    int RegionCount = 0;
};

// The largest number of segments: every index pair except (255, 255).
inline constexpr int MaxSegments = 65535;

// Per-pixel darkness of any image, composited on white.
std::vector<std::uint8_t> Darkness(const Platform::Image::Image& image);

Platform::Core::Expected<SegmentResult> Segment(const Platform::Image::Image& lineArt, const SegmentOptions& options);

// The line art scaled down (box filter) so its longer side is at most maxSide, as Rgb8 on white.
Platform::Image::Image SmallPreview(const Platform::Image::Image& lineArt, int maxSide);

} // namespace Tools::Pipeline
