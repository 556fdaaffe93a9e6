#pragma once

#include "pipeline/Distance.h"
#include "platform/image/Image.h"

#include <cstdint>
#include <vector>

namespace Tools::Pipeline {

// One segment of a segment map, as a tap finds it.
struct SegmentStats {
    int Key = 0; // R + 256 * G
    int Pixels = 0;
    float InteriorRadius = 0; // distance from its deepest point to another segment or a line
    int DeepestX = 0, DeepestY = 0; // image pixels, rows from the top
};

inline constexpr int UncolourableKey = 255 + 256 * 255;

// Every segment of an Rgb8 or Rgba8 segment map, in order of key.
std::vector<SegmentStats> MeasureSegments(const Platform::Image::Image& segments, Cores cores = Cores::All);

// The key of each pixel (UncolourableKey for lines and dropped areas).
std::vector<int> SegmentKeys(const Platform::Image::Image& segments);

} // namespace Tools::Pipeline
