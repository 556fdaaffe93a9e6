/*
 * Turns one drawing file into a segmented picture in a straight chain: size check, read, flatten
 * to one colour per shape, rasterise, draw lines along the shape edges, segment. A step that fails
 * ends the chain with an error kind and message that callers can print as it stands. No state is
 * kept between calls.
 */
#include "clipart/Import.h"

#include "clipart/Raster.h"
#include "pipeline/Files.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace Tools::Clipart {

using Platform::Core::Error;
using Platform::Core::Fail;

Platform::Core::Expected<ImportedDrawing> ImportDrawing(
    const std::filesystem::path& file, const Pipeline::QualityRules& rules, int side, Pipeline::Cores cores)
{
    std::error_code ec;
    // Asked before the read, so that an oversized file is refused without loading it into memory.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec)
        return Fail(Error::Kind::NotFound, "cannot read " + file.string());
    if (size > MaxDrawingBytes)
        return Fail(Error::Kind::Invalid, "larger than " + std::to_string(MaxDrawingBytes) + " bytes");
    const auto bytes = Pipeline::ReadBytes(file);
    if (!bytes)
        return Fail(bytes.GetError().ErrorKind, bytes.GetError().Message);
    auto drawing = FlattenDrawing(*bytes);
    if (!drawing)
        return Fail(drawing.GetError().ErrorKind, drawing.GetError().Message);
    const auto raster = Rasterise(*drawing, side, Margin);
    if (!raster)
        return Fail(raster.GetError().ErrorKind, raster.GetError().Message);
    // The rule is a fraction of the side. For example, 0.004 at side 2048 gives a line of 8.192
    // pixels and a LineReach of ceil(16.384) = 17; very thin lines still get a reach of 3.
    const double lineWidth = rules.DesignLineWidth * side;
    Pipeline::SegmentOptions options;
    options.MinRegionPixels = rules.MinRegionPixels(side);
    options.MinInteriorRadius = rules.MinInteriorRadius(side);
    // Two shapes' edges close together make a line up to twice as wide.
    options.LineReach = std::max(3, static_cast<int>(std::ceil(2 * lineWidth)));
    options.Spread = cores;
    auto picture = Pipeline::Segment(ShapeEdges(*raster, lineWidth, cores), options);
    if (!picture)
        return Fail(picture.GetError().ErrorKind, picture.GetError().Message);
    if (picture->RegionCount == 0)
        return Fail(Error::Kind::Invalid, "no region left to colour");
    return ImportedDrawing { std::move(*drawing), std::move(*picture) };
}

} // namespace Tools::Clipart
