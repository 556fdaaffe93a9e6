#pragma once

#include "pipeline/Segmenter.h"
#include "platform/core/Expected.h"

#include <filesystem>

namespace Tools::Pipeline {

inline constexpr int PreviewSide = 256;
inline constexpr int PreviewQuality = 90;

// Writes image_N.png, image_N_outlines.png and image_N_outlines_small.jpg into folder. Each file
// is replaced whole; when one cannot be written, none of the three is left behind.
Platform::Core::Expected<void> WriteTextureSet(
    const std::filesystem::path& folder, int id, const SegmentResult& result);

} // namespace Tools::Pipeline
