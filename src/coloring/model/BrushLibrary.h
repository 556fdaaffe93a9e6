#pragma once

#include "coloring/model/ColoringBrush.h"
#include "platform/core/Expected.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace Game::Src::ColoringBook::Model {

// The designer brushes of "<assets>/brushes/brushes.json" with their stamp images.
class BrushLibrary {
public:
    static Platform::Core::Expected<BrushLibrary> Load(const std::filesystem::path& assetsFolder);
    // `folder` holds the stamp images the document names.
    static Platform::Core::Expected<BrushLibrary> Parse(std::string_view json, const std::filesystem::path& folder);

    const std::vector<ColoringBrushPtr>& Brushes() const { return _brushes; }
    ColoringBrushPtr Find(int id) const;
    // The one brush reserved for pattern painting.
    ColoringBrushPtr TextureBrush() const;

private:
    std::vector<ColoringBrushPtr> _brushes;
};

} // namespace Game::Src::ColoringBook::Model
