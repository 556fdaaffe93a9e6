#pragma once

#include "platform/text/Localization.h"
#include "shell/ui/navigation/Window.h"
#include "shell/ui/theme/Theme.h"

#include <functional>

namespace Game::Src::UI::Windows::Menu::Settings {

// The settings tab: for now its title alone. Back asks whether to quit, as on the other tabs.
class SettingsWindow final : public Window {
public:
    struct Dependencies {
        const Theme& Look;
        const Platform::Text::Localization& Localization;
        // Opens the quit question.
        std::function<void()> AskToQuit;
    };

    explicit SettingsWindow(Dependencies dependencies);

    void OnBackButton() override;
    std::string AnalyticsId() const override { return "settings"; }

private:
    Dependencies _dependencies;
};

} // namespace Game::Src::UI::Windows::Menu::Settings
