#pragma once

#include "platform/gfx/Material.h"
#include "platform/gfx/Texture.h"

#include <memory>
#include <string>

namespace Game::Src::ColoringBook::Filters {

// One look a finished picture can be shown and shared with: a combine material of its own.
struct ImageFilter {
    // Stored in a work's filterId; never changes once shipped.
    std::string Id;
    std::string NameLocalizableTerm;
    // The sample thumbnail of the filter list; null when its file is missing.
    Platform::Gfx::TexturePtr PreviewImage;
    std::shared_ptr<Platform::Gfx::Material> RenderingMagerial;
};

using ImageFilterPtr = std::shared_ptr<ImageFilter>;

} // namespace Game::Src::ColoringBook::Filters
