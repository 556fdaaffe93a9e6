/*
 * Takes a photo from a file to a stored picture in two calls: LoadPhotoFile yields a fitted image,
 * and ImportPhoto turns such an image into lines, then a page, then saved files. Each stage hands
 * back an Expected and the first failure ends the chain, so the store is not touched until a
 * complete page exists.
 */
#include "main/PhotoImportRun.h"

#include "photo_import/PhotoToPage.h"
#include "pipeline/TextureSet.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

#include <chrono>

namespace Tintara::App {

namespace PhotoImport = Game::Src::UI::Windows::Menu::PhotoImport;
using Platform::Core::Error;

Platform::Core::Expected<Platform::Image::Image> LoadPhotoFile(const std::filesystem::path& photo, int pageSide)
{
    // Decoding refuses larger images anyway; this keeps a huge file from being read whole.
    constexpr std::uint64_t MaxPhotoBytes = std::uint64_t { 64 } << 20;
    auto bytes = Platform::Storage::ReadFile(photo, MaxPhotoBytes);
    // A read error keeps its kind and gains a prefix, while a decoding error below is passed on
    // unchanged.
    if (!bytes)
        return Platform::Core::Fail(bytes.GetError().ErrorKind, "cannot read the photo: " + bytes.GetError().Message);
    auto decoded = PhotoImport::DecodePhoto(*bytes);
    if (!decoded)
        return Platform::Core::Unexpected<Error> { decoded.GetError() };
    return PhotoImport::FitPhoto(*decoded, pageSide);
}

Platform::Core::Expected<Game::Src::Model::Picture> ImportPhoto(const PhotoImportSetup& setup,
    PhotoImport::TextureProcessor& processor, const Platform::Image::Image& photo, const std::string& name)
{
    if (!processor.Init())
        return Platform::Core::Fail(Error::Kind::Unsupported, "the photo processors cannot start on this GPU");
    auto lines = PhotoImport::ProcessPhoto(setup.Device, processor, photo, setup.PageSide);
    if (!lines)
        return Platform::Core::Unexpected<Error> { lines.GetError() };
    auto page = PhotoImport::LinesToPage(*lines);
    if (!page)
        return Platform::Core::Unexpected<Error> { page.GetError() };
    Platform::Core::Log::Info("Photo import - " + std::to_string(page->RegionCount) + " regions from \"" + name + "\"");
    const auto now
        = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    // Add supplies the folder and id to the callback, which writes the files there. The callback
    // holds the page by reference, so it must run before this function returns. The time is in
    // whole seconds.
    return setup.ImportedPictures.Add([&](const std::filesystem::path& folder,
                                          int id) { return Tools::Pipeline::WriteTextureSet(folder, id, *page); },
        now.count());
}

} // namespace Tintara::App
