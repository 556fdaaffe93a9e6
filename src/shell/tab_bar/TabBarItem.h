#pragma once

#include "shell/ui/navigation/Window.h"
#include "variables/Reference.h"

#include <functional>
#include <memory>
#include <string>

namespace Game::Src::UI::TabBarController {

// One tab, in tab order.
struct Item {
    // Makes the tab's screen; empty for the review item.
    std::function<std::unique_ptr<Window>()> ScreenTemplate;
    // A ligature of the icons font.
    std::string SpriteIcon;
    // While true the button shows its notification mark.
    Brelk::Variables::BoolReference HasNotification { false };
    std::string LocalizableTermAndroid;
    std::string LocalizableTermiOS;
    // The "Rate now" tab: opens the review question instead of a screen.
    bool OpenReviewWindowFullScreen = false;
    // Tinted with the selected and unselected colours; without it the tab keeps its own colours.
    bool ColorIcon = true;
};

} // namespace Game::Src::UI::TabBarController
