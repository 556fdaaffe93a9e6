#pragma once

#include "platform/core/Expected.h"
#include "platform/gfx/Texture.h"
#include "platform/image/Image.h"

#include <filesystem>

namespace Game::Src::Services {

// An image as a PNG file with the app's settings, replacing the file atomically.
Platform::Core::Expected<void> WritePng(const Platform::Image::Image& image, const std::filesystem::path& path);
// A texture's CPU pixels as a PNG file (rows turned top to bottom), replacing the file atomically.
Platform::Core::Expected<void> WriteTexturePng(
    const Platform::Gfx::Texture& texture, const std::filesystem::path& path);

} // namespace Game::Src::Services
