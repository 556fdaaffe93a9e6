/*
 * Loads the pattern icons up front in the constructor and afterwards answers lookups from the map
 * alone, so a lookup never reads the disk.
 */
#include "palettes/ui/controls/TextureBrushesIcons.h"

#include "coloring/model/DesignerImages.h"
#include "platform/core/Log.h"

namespace Game::Src::Palettes::UI {

TextureBrushesIcons::TextureBrushesIcons(
    const std::map<std::string, std::string>& paths, const std::filesystem::path& folder)
{
    for (const auto& [id, path] : paths) {
        // Only images that loaded enter the map, so to GetTexture a failed load and an unknown id
        // are the same case.
        auto icon = ColoringBook::Model::DesignerImages::LoadPng(folder / path);
        if (icon)
            _icons[id] = std::move(icon);
        else
            Platform::Core::Log::Error(
                "Coloring controls - pattern icon \"" + (folder / path).string() + "\" not read");
    }
}

Platform::Gfx::TexturePtr TextureBrushesIcons::GetTexture(const std::string& textureId) const
{
    const auto found = _icons.find(textureId);
    if (found != _icons.end())
        return found->second;
    Platform::Core::Log::Error("Coloring controls - no icon for the pattern \"" + textureId + "\"");
    return nullptr;
}

} // namespace Game::Src::Palettes::UI
