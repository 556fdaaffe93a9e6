#pragma once

#include "shell/ui/navigation/NavigationController.h"

namespace Game::Src::UI::Windows::RootNavigationControllers {

// The navigation controller the menu opens at start; its root screen is the tab bar controller.
class RootNavigationController final : public NavigationController {
public:
    RootNavigationController(const WindowContext& context, const WindowFactory& rootWindow)
        : NavigationController("RootNavigationController", context, rootWindow)
    {
    }
    std::string AnalyticsId() const override { return "main_menu_navigation_controller"; }
};

} // namespace Game::Src::UI::Windows::RootNavigationControllers
