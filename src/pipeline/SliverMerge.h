#pragma once

#include "pipeline/Regions.h"

namespace Tools::Pipeline::Detail {

// Regions too small to tap: one enclosed by a single neighbour becomes ink (a dot of the line);
// a sliver between several neighbours joins the one it shares the longest border with, and the
// line between them is erased so the two read as one shape. Changes darkness in place and returns
// the regions of the result.
Regions MergeSmallRegions(const Grid& grid, std::vector<std::uint8_t>& darkness, const SegmentOptions& options,
    Workers& workers, Scratch& scratch);

// Whether a region of this many pixels and this interior radius is too small to keep.
bool IsTooSmall(const SegmentOptions& options, int pixels, float radius);

} // namespace Tools::Pipeline::Detail
