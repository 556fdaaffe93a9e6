#pragma once

#include "pipeline/Labels.h"
#include "pipeline/Segmenter.h"

#include <cstdint>
#include <vector>

namespace Tools::Pipeline::Detail {

// The light areas of a picture: each pixel's region (or Barrier), and each region's pixel count and
// interior radius, the distance from its deepest point to the nearest barrier pixel. A radius is
// exact where it decides whether the region is too small (IsTooSmall): zero when the options ask
// for no interior rule, at least the rule's radius for a region deep enough, anything for a region
// too small by its pixel count.
struct Regions {
    Buffer<int> Labels;
    std::vector<int> Sizes;
    std::vector<float> Radii;
};

// Memory the size of the picture that the steps of one segmentation reuse: fresh memory costs a
// page fault every 4 KB, which costs more than most steps' work. Each step uses what it needs of
// Masks and Ints and leaves nothing in them for the next; Owner holds the owners of a merge round.
struct Scratch {
    Buffer<std::uint8_t> Masks[2];
    Buffer<int> Ints[2];
    Buffer<int> Owner;
};

// Labels darkness's light areas into regions (its vectors reused).
void FindRegions(const Grid& grid, const std::vector<std::uint8_t>& darkness, const SegmentOptions& options,
    Workers& workers, Scratch& scratch, Regions& regions);

} // namespace Tools::Pipeline::Detail
