#pragma once

#include "platform/gfx/Texture.h"

#include <filesystem>
#include <string>

namespace Game::Src::ColoringBook::Model::DesignerImages {

// Reads "<assets>/images/<name>.png"; nullptr (logged) when missing or unreadable.
Platform::Gfx::TexturePtr Load(const std::filesystem::path& assetsFolder, const std::string& name);
// Any PNG file as a texture; nullptr (logged) when missing or unreadable.
Platform::Gfx::TexturePtr LoadPng(const std::filesystem::path& path);

} // namespace Game::Src::ColoringBook::Model::DesignerImages
