#pragma once

namespace Game::Src::UI {

class Window;

// A window that shows one of several child windows at a time (the tab bar controller shows the
// screen of its selected tab). The menu manager looks through it for the top navigation controller.
class IActiveWindowHost {
public:
    virtual ~IActiveWindowHost() = default;
    virtual Window* ActiveWindow() const = 0;
};

} // namespace Game::Src::UI
