#include "shell/ui/navigation/Window.h"

namespace Game::Src::UI {

Window::Window(std::string name)
    : View(std::move(name))
{
    // Windows fill the layer or container they are placed in.
    Transform.Stretch();
}

Window::~Window() = default;

} // namespace Game::Src::UI
