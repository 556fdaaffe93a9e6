#pragma once

#include "content/model/Picture.h"
#include "content/services/ImportedPicturesService.h"
#include "photo_import/TextureProcessor.h"
#include "platform/core/Expected.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/image/Image.h"

#include <filesystem>
#include <string>

namespace Tintara::App {

struct PhotoImportSetup {
    Platform::Gfx::GraphicsDevice& Device;
    Game::Src::Services::ImportedPicturesService& ImportedPictures;
    int PageSide = 2048;
};

// A photo file read, decoded and checked (an image, not too large to decode, not too small) and
// scaled down to fit the page of `pageSide` pixels. The error says in words what is wrong.
Platform::Core::Expected<Platform::Image::Image> LoadPhotoFile(const std::filesystem::path& photo, int pageSide);

// A loaded photo turned into a picture of the user's own: run through the processor (initialised,
// at its Amount) on the page, cleaned and segmented, its three files saved. The same cleaning
// serves every mode: dark lines and dark tones separate the regions, lighter shading stays in the
// page's line layer. Nothing is kept when any step fails. `name` names the photo in the log.
Platform::Core::Expected<Game::Src::Model::Picture> ImportPhoto(const PhotoImportSetup& setup,
    Game::Src::UI::Windows::Menu::PhotoImport::TextureProcessor& processor, const Platform::Image::Image& photo,
    const std::string& name);

} // namespace Tintara::App
