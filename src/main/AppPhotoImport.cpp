/*
 * Takes a photo file through the import window to a new picture that can be colored. Open loads
 * the photo and shows it in a new or already open window, and keeps it in _photo; MakePage, called
 * back from that window, turns the kept photo into a page and starts coloring it. _window, _photo
 * and _photoName belong together and change only once the window has accepted a photo. Failures go
 * through Refuse, which logs the reason and shows one general message.
 */
#include "main/AppPhotoImport.h"

#include "main/AppServices.h"
#include "main/PhotoImportRun.h"
#include "platform/core/Log.h"
#include "platform/services/share/DesktopShareService.h"
#include "screens/modals/PhotoPickerWindow.h"

namespace Tintara::App {

namespace Log = Platform::Core::Log;
namespace PhotoImport = Game::Src::UI::Windows::Menu::PhotoImport;
using Game::Src::UI::Windows::Modals::PhotoPickerWindow;

namespace {

// Pages of the High tier are this many pixels a side; the others half as many.
constexpr int HighTierPageSide = 2048;
constexpr int PageSideBelowHigh = 1024;

} // namespace

AppPhotoImport::AppPhotoImport(Dependencies dependencies)
    : _d(std::move(dependencies))
{
}

// The factories capture this object, so it must outlive the window list's use of them. Without a
// graphics device only the picker is registered, and Open refuses photos before it asks for the
// import window.
void AppPhotoImport::RegisterWindows(Game::Src::UI::WindowList& windows)
{
    windows.Register<PhotoPickerWindow>([this] {
        return std::make_unique<PhotoPickerWindow>(
            _d.Context, PhotoPickerWindow::Dependencies { _d.Theme, _d.Localization });
    });
    auto* device = _d.Services.Platform().Device.get();
    if (!device)
        return;
    windows.Register<PhotoImportWindow>([this, device] {
        // Read when the window is first wanted: most starts never import a photo.
        if (!_design)
            _design = PhotoImport::PhotoImportDesign::Load(
                _d.Services.Platform().Paths.AssetsFolder / "ui" / "photo_import.json");
        return std::make_unique<PhotoImportWindow>(_d.Context,
            PhotoImportWindow::Dependencies { .Theme = _d.Theme,
                .Localization = _d.Localization,
                .Tweens = _d.Tweens,
                .Design = *_design,
                .Programs = { *device, _d.Services.Platform().Paths.AssetsFolder / "shaders" / "photo" },
                .ChoosePhoto = [this] { OpenPicker(); },
                .MakePage = [this](PhotoImport::TextureProcessor& processor) { return MakePage(processor); } });
    });
}

int AppPhotoImport::PageSide() const
{
    using Tier = Game::Src::Services::DeviceTierDetector::Tier;
    return _d.Services.TierDetector().GetDeviceTier() == Tier::High ? HighTierPageSide : PageSideBelowHigh;
}

void AppPhotoImport::Refuse(const std::filesystem::path& photo, const std::string& reason)
{
    Log::Error("App - the photo \"" + photo.string() + "\" was not imported: " + reason);
    _d.ShowToast("Photo_import_failed");
}

void AppPhotoImport::Open(const std::filesystem::path& photo)
{
    if (!_d.Services.Platform().Device) {
        Refuse(photo, "no graphics device");
        return;
    }
    // Loaded before any window is touched, so an unreadable file leaves an open import window with
    // its earlier photo.
    auto loaded = LoadPhotoFile(photo, PageSide());
    if (!loaded) {
        Refuse(photo, loaded.GetError().Message);
        return;
    }
    auto* window = static_cast<PhotoImportWindow*>(_window.Get());
    // A window that is already closing counts as not open; the photo would vanish with it.
    const bool opened = window != nullptr && !window->IsClosing();
    if (!opened)
        window = _d.Menu.OpenWindow<PhotoImportWindow>();
    if (!window) {
        Refuse(photo, "the photo import window cannot open");
        return;
    }
    // A window still open only swaps its photo, while a new one needs its full Init. On failure
    // just the window opened by this call is closed; a reused one stays, and _photo still holds
    // the photo from before.
    if (!(opened ? window->SetPhoto(*loaded) : window->Init(*loaded))) {
        if (!opened)
            _d.Menu.CloseWindow(window);
        Refuse(photo, "the photo cannot be processed on this GPU");
        return;
    }
    _window = window->Handle();
    _photo = std::move(*loaded);
    _photoName = photo.filename().string();
    Log::Info("Photo import - \"" + _photoName + "\" " + std::to_string(_photo.Width) + "x"
        + std::to_string(_photo.Height) + " in the photo import window");
}

// The picker reports back to Open, so a photo chosen from within the import window replaces the
// one shown there instead of opening a second window.
void AppPhotoImport::OpenPicker()
{
    const auto folder = Platform::Services::DesktopShareService::PicturesFolder(
        Platform::Services::DesktopShareService::ProcessEnvironment);
    if (auto* picker = _d.Menu.OpenWindow<PhotoPickerWindow>())
        picker->Init(folder, [this](const std::filesystem::path& photo) { Open(photo); });
}

// On failure the window and the kept photo stay as they are, so the user can try again. True means
// that the import is over and its state has been cleared.
bool AppPhotoImport::MakePage(PhotoImport::TextureProcessor& processor)
{
    auto& services = _d.Services;
    auto picture = ImportPhoto(
        { *services.Platform().Device, services.ImportedPictures(), PageSide() }, processor, _photo, _photoName);
    if (!picture) {
        Refuse(_photoName, picture.GetError().Message);
        return false;
    }
    // The content gets the new list before the picture is started, so that it already knows the
    // picture when coloring opens.
    services.Content().SetImportedPictures(services.ImportedPictures().Pictures());
    if (auto* window = _window.Get())
        _d.Menu.CloseWindow(window);
    _window = {};
    // Releases the photo's pixels, which are not needed once the page exists.
    _photo = {};
    _d.Starter.StartUserImage(*picture, nullptr);
    return true;
}

} // namespace Tintara::App
