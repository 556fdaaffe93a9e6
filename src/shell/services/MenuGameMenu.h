#pragma once

#include "shell/services/IGameMenu.h"
#include "shell/ui/navigation/MenuManager.h"

namespace Game::Src::Services {

// The game starter's view of the app's menu manager.
class MenuGameMenu final : public IGameMenu {
public:
    explicit MenuGameMenu(UI::MenuManager& menu)
        : _menu(menu)
    {
    }

    void OpenStartOverQuestion(StartOverAnswer onAnswer) override;
    void CloseStartOverQuestion() override;
    void OpenColoringBook() override { _menu.OpenColoringBook(); }
    void CloseColoringBook(bool incrementReturnedToMainMenuCount) override
    {
        _menu.CloseColoringBook(incrementReturnedToMainMenuCount);
    }

private:
    UI::MenuManager& _menu;
    // Weak: the question may already be gone (closed by its own close button).
    UI::WindowHandle _question;
};

} // namespace Game::Src::Services
