#pragma once

#include <functional>
#include <string>

namespace Game::Src::ColoringBook::Services {

// The windows the game set-up shows over the coloring scene: the download progress and the
// failure toast. The coloring scene implements it over the menu manager; tests fake it.
class IGameSetupScreens {
public:
    virtual ~IGameSetupScreens() = default;

    // Opens the downloading window; its cancel button and the back button call onCancel.
    virtual void OpenDownloadingWindow(std::function<void()> onCancel) = 0;
    virtual void UpdateDownloadProgress(float progress) = 0;
    virtual void CloseDownloadingWindow() = 0;
    // Shows a toast with the translation of a localisation term.
    virtual void ShowToast(const std::string& term) = 0;
};

} // namespace Game::Src::ColoringBook::Services
