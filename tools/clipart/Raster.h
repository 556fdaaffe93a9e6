#pragma once

#include "clipart/SvgDocument.h"
#include "pipeline/Distance.h"
#include "platform/core/Expected.h"
#include "platform/image/Image.h"

#include <cstdint>
#include <vector>

namespace Tools::Clipart {

// Which shape covers each pixel of a square picture (0: none), the drawing scaled to fit inside
// the margin and centred.
struct ShapeRaster {
    int Side = 0;
    std::vector<std::uint32_t> Shape;
};

// margin: the empty border on each side as a fraction of the side.
Platform::Core::Expected<ShapeRaster> Rasterise(const FlatDrawing& drawing, int side, double margin);

// Line art of the raster: a line of one width (pixels) along every edge between two shapes or a
// shape and the background, anti-aliased, dark on white (Gray8).
Platform::Image::Image ShapeEdges(const ShapeRaster& raster, double lineWidth, Pipeline::Cores cores);

} // namespace Tools::Clipart
