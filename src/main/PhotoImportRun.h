#pragma once

#include "content/model/Picture.h"
#include "content/services/ImportedPicturesService.h"
#include "platform/core/Expected.h"
#include "platform/gfx/GraphicsDevice.h"

#include <filesystem>

namespace Tintara::App {

struct PhotoImportSetup {
    Platform::Gfx::GraphicsDevice& Device;
    std::filesystem::path ShaderFolder; // "<assets>/shaders/photo"
    Game::Src::Services::ImportedPicturesService& ImportedPictures;
    int PageSide = 2048;
};

// A photo file turned into a picture of the user's own: lines at the processor's starting
// strength, cleaned and segmented, its three files saved. Nothing is kept when any step fails.
Platform::Core::Expected<Game::Src::Model::Picture> ImportPhotoFile(
    const PhotoImportSetup& setup, const std::filesystem::path& photo);

} // namespace Tintara::App
