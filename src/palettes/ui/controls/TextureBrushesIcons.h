#pragma once

#include "platform/gfx/Texture.h"

#include <filesystem>
#include <map>
#include <string>

namespace Game::Src::Palettes::UI {

// The icon image of each pattern, by texture id.
class TextureBrushesIcons {
public:
    TextureBrushesIcons() = default;
    // `paths` maps texture ids to image files under `folder`; an unreadable image is logged and left out.
    TextureBrushesIcons(const std::map<std::string, std::string>& paths, const std::filesystem::path& folder);

    // The icon, or null (logged) for an id the table lacks.
    Platform::Gfx::TexturePtr GetTexture(const std::string& textureId) const;

private:
    std::map<std::string, Platform::Gfx::TexturePtr> _icons;
};

} // namespace Game::Src::Palettes::UI
