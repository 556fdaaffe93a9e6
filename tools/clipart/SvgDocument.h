#pragma once

#include "platform/core/Expected.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::Clipart {

// Largest drawing file the importer reads; bigger ones are skipped.
inline constexpr std::size_t MaxDrawingBytes = 4u << 20;

// A drawing made ready to colour: every shape keeps its geometry but paints one flat colour of its
// own (its shape number as RGB), so the raster shows which shape covers each pixel; text, filters,
// gradients, masks, markers, images and scripts are gone.
struct FlatDrawing {
    std::string Svg;
    int ShapeCount = 0;
    std::string Title; // from the drawing's metadata, may be empty
    std::string Creator;
};

// Parses without network access and without substituting entities; a file with entity
// declarations, no SVG root or no shape left is refused with the reason.
Platform::Core::Expected<FlatDrawing> FlattenDrawing(const std::vector<std::uint8_t>& bytes);

} // namespace Tools::Clipart
