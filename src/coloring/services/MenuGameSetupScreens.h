#pragma once

#include "coloring/services/IGameSetupScreens.h"
#include "platform/text/Localization.h"
#include "shell/ui/navigation/MenuManager.h"

namespace Game::Src::ColoringBook::Services {

// The game set-up's windows as the menu manager opens them: the downloading window and the toast.
class MenuGameSetupScreens final : public IGameSetupScreens {
public:
    MenuGameSetupScreens(UI::MenuManager& menu, const Platform::Text::Localization& localization);
    // A downloading window still open when the scene ends goes with it.
    ~MenuGameSetupScreens() override;
    MenuGameSetupScreens(const MenuGameSetupScreens&) = delete;
    MenuGameSetupScreens& operator=(const MenuGameSetupScreens&) = delete;

    void OpenDownloadingWindow(std::function<void()> onCancel) override;
    void UpdateDownloadProgress(float progress) override;
    void CloseDownloadingWindow() override;
    void ShowToast(const std::string& term) override;

private:
    UI::MenuManager& _menu;
    const Platform::Text::Localization& _localization;
    UI::WindowHandle _downloading;
};

} // namespace Game::Src::ColoringBook::Services
