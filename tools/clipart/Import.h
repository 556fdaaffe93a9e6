#pragma once

#include "clipart/SvgDocument.h"
#include "pipeline/Quality.h"
#include "pipeline/Segmenter.h"
#include "platform/core/Expected.h"

#include <filesystem>

namespace Tools::Clipart {

// The empty border around a drawing, as a fraction of the picture's side.
inline constexpr double Margin = 0.04;

struct ImportedDrawing {
    FlatDrawing Drawing;
    Pipeline::SegmentResult Picture;
};

// One drawing to a picture of side x side pixels: flat shapes, one line width along every edge,
// segmented with the fingertip rule.
Platform::Core::Expected<ImportedDrawing> ImportDrawing(
    const std::filesystem::path& file, const Pipeline::QualityRules& rules, int side, Pipeline::Cores cores);

} // namespace Tools::Clipart
