#include "shell/services/MenuGameMenu.h"

namespace Game::Src::Services {

void MenuGameMenu::OpenStartOverQuestion(StartOverAnswer onAnswer)
{
    // Without a template the manager has logged why; the picture simply does not open.
    auto* question = _menu.OpenWindow<UI::Windows::Modals::StartOverWindow>();
    if (!question)
        return;
    question->Init(std::move(onAnswer));
    _question = question->Handle();
}

void MenuGameMenu::CloseStartOverQuestion()
{
    if (auto* question = std::exchange(_question, {}).Get())
        _menu.CloseWindow(question);
}

} // namespace Game::Src::Services
