/*
 * Shows the set-up windows through the menu manager and remembers the downloading window by handle
 * rather than by pointer. Progress and closing look the window up again through that handle, and
 * do nothing when it yields no downloading window.
 */
#include "coloring/services/MenuGameSetupScreens.h"

#include "platform/core/Log.h"
#include "screens/modals/DownloadingWindow.h"
#include "shell/ui/views/ToastMessage.h"

namespace Game::Src::ColoringBook::Services {

using UI::Windows::Modals::DownloadingWindow;

namespace {

DownloadingWindow* AsDownloading(const UI::WindowHandle& handle)
{
    // An empty handle gives null here, and so does a window of another type, so callers need one
    // null test.
    return dynamic_cast<DownloadingWindow*>(handle.Get());
}

} // namespace

MenuGameSetupScreens::MenuGameSetupScreens(UI::MenuManager& menu, const Platform::Text::Localization& localization)
    : _menu(menu)
    , _localization(localization)
{
}

MenuGameSetupScreens::~MenuGameSetupScreens()
{
    CloseDownloadingWindow();
}

void MenuGameSetupScreens::OpenDownloadingWindow(std::function<void()> onCancel)
{
    auto* window = _menu.OpenWindow<DownloadingWindow>();
    if (!window) {
        Platform::Core::Log::Error("Game Setup - no downloading window to show the picture's download in");
        // Without a window the callback is dropped and the load simply continues unseen.
        return;
    }
    window->Init(std::move(onCancel));
    _downloading = window->Handle();
}

void MenuGameSetupScreens::UpdateDownloadProgress(float progress)
{
    if (auto* window = AsDownloading(_downloading))
        window->UpdateProgress(progress);
}

void MenuGameSetupScreens::CloseDownloadingWindow()
{
    auto* window = AsDownloading(_downloading);
    // The handle is cleared before closing, so a second call, such as the destructor's, finds
    // nothing to close.
    _downloading = {};
    if (window)
        window->Close();
}

void MenuGameSetupScreens::ShowToast(const std::string& term)
{
    if (auto* toast = _menu.OpenWindow<UI::Common::ToastMessage>())
        toast->Init(_localization.Translate(term));
}

} // namespace Game::Src::ColoringBook::Services
