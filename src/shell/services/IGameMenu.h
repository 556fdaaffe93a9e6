#pragma once

#include "screens/modals/StartOverWindow.h"

#include <functional>

namespace Game::Src::Services {

// The menu manager as the game starter uses it: the start-over question and the coloring scene.
class IGameMenu {
public:
    using StartOverAnswer = std::function<void(UI::Windows::Modals::StartOverWindow::Result)>;

    virtual ~IGameMenu() = default;

    // Opens the start-over question on top; onAnswer hears every answer until the question closes.
    virtual void OpenStartOverQuestion(StartOverAnswer onAnswer) = 0;
    // Closes the open start-over question at once, without its animation.
    virtual void CloseStartOverQuestion() = 0;
    virtual void OpenColoringBook() = 0;
    virtual void CloseColoringBook(bool incrementReturnedToMainMenuCount) = 0;
};

} // namespace Game::Src::Services
