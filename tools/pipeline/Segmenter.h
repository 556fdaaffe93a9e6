#pragma once

#include "pipeline/Distance.h"
#include "platform/core/Expected.h"
#include "platform/image/Image.h"

#include <cstdint>
#include <vector>

namespace Tools::Pipeline {

// Tuning of the line-art segmentation. Darkness is 255 minus the pixel's luminance on white.
struct SegmentOptions {
    // Regions with fewer pixels than this, or whose deepest point lies closer than MinInteriorRadius
    // pixels to a line, are too small to tap: they are merged into a neighbour or become ink.
    int MinRegionPixels = 32;
    double MinInteriorRadius = 0;
    // How far (pixels) a line pixel may lie from a region and still belong to its border; 0 picks
    // one from the picture's size. At least half the widest line.
    int LineReach = 0;
    Cores Spread = Cores::All;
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
    // Regions too small to keep after merging: they become ink.
    int DroppedRegions = 0;
};

// The largest number of segments: every index pair except (255, 255).
inline constexpr int MaxSegments = 65535;

// Per-pixel darkness of any image, composited on white.
std::vector<std::uint8_t> Darkness(const Platform::Image::Image& image);

Platform::Core::Expected<SegmentResult> Segment(const Platform::Image::Image& lineArt, const SegmentOptions& options);

// The line art (or outlines) scaled down (box filter) so its longer side is at most maxSide, as
// Rgb8 on white.
Platform::Image::Image SmallPreview(const Platform::Image::Image& lineArt, int maxSide);

} // namespace Tools::Pipeline
