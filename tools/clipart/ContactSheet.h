#pragma once

#include "pipeline/Quality.h"
#include "platform/core/Expected.h"

#include <filesystem>
#include <vector>

namespace Tools::Clipart {

struct SheetLayout {
    int Columns = 10;
    int Cell = 200; // thumbnail side, pixels
};

// One PNG of thumbnails, each labelled with its file name: drawings (.svg) are imported on the
// way; pictures (.png, .jpg: outlines or small outline images) are shown as they are. An input
// that cannot be read leaves its cell empty with its label.
Platform::Core::Expected<void> WriteContactSheet(const std::filesystem::path& out,
    const std::vector<std::filesystem::path>& inputs, const Pipeline::QualityRules& rules, const SheetLayout& layout);

} // namespace Tools::Clipart
