#pragma once

#include "platform/core/SceneManager.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/MessageBroker.h"
#include "platform/text/Localization.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "shell/common/EventDispatcher.h"
#include "shell/ui/navigation/HwButtonManager.h"
#include "shell/ui/navigation/MenuManager.h"
#include "shell/ui/navigation/WindowContext.h"
#include "shell/ui/navigation/WindowList.h"
#include "shell/ui/theme/Theme.h"
#include "variables/TypedVariables.h"

#include <filesystem>

namespace Tintara::Testing {

// The menu's navigation as the app wires it, on a hand-stepped frame clock, with a canvas the test
// taps on and the packaged translations: what a window test needs to open and close windows.
struct MenuStack {
    Platform::Rx::ManualFrameScheduler frames;
    Platform::Core::SceneManager scenes { frames };
    Platform::Rx::Subject<Platform::Rx::Unit> backButton;
    Game::Src::UI::Common::HwButtonManager hwButtons { backButton.AsObservable() };
    Platform::Rx::MessageBroker broker;
    Game::Src::Common::EventDispatcher events { broker };
    Brelk::Variables::BoolVariable termsAccepted { "terms_accepted", true };
    Brelk::Variables::IntVariable returnedToMenuCount { "returned_to_menu_count", 0 };
    Platform::Ui::Canvas canvas;
    Platform::Ui::EventSystem eventSystem { canvas };
    Game::Src::UI::WindowList windows;
    Game::Src::UI::MenuManager menu { { canvas, windows, scenes, frames, hwButtons, events, termsAccepted,
        returnedToMenuCount } };
    Platform::Tween::TweenManager tweens;
    Game::Src::UI::WindowContext context { menu, tweens };
    Game::Src::UI::Theme theme;
    Platform::Text::Localization localization { std::filesystem::path(TINTARA_TEST_ASSETS) / "localization" };
};

} // namespace Tintara::Testing
