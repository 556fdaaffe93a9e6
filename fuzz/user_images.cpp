// The "user_images" file in the data folder: the list of the user's works.
#include "FuzzSupport.h"
#include "content/services/UserImagesService.h"

// Loads the input as the list of works, looks for each listed work's texture files in the
// otherwise fresh folder, and updates the first work's timestamp.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Platform::Core::Log::SetStderrEnabled(false);
    const auto& folder = Tintara::Fuzz::FreshFolder();
    Tintara::Fuzz::WriteFile(
        folder / Game::Src::Services::UserImagesService::FileName, Tintara::Fuzz::AsText(data, size));
    Game::Src::Services::UserImagesService service(folder.string());
    service.LoadData();
    for (const auto& image : service.UserImages())
        (void)service.HasAnyTextureFile(*image);
    // An input may load no works, and front() needs at least one.
    if (!service.UserImages().empty())
        service.UpdateLastOpenTimestamp(service.UserImages().front());
    return 0;
}
