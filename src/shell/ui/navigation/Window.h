#pragma once

#include "content/analytics/IAnalyticsTrackable.h"
#include "platform/ui/View.h"

#include <string>

namespace Game::Src::UI::TabBarController {
class TabBarController;
}

namespace Game::Src::UI {

class NavigationController;
class Window;

// A weak reference to a window: Get() is null once the window is deleted. Holders of a window they
// do not own (lists, pending callbacks) keep one of these instead of a raw pointer.
class WindowHandle {
public:
    WindowHandle() = default;
    explicit WindowHandle(Window& window);

    Window* Get() const;
    explicit operator bool() const { return Get() != nullptr; }

private:
    Platform::Ui::ViewRef _ref;
};

// Every screen and dialog of the menu. Made from a window template (WindowList) and placed either
// in the menu manager's list of open windows or on a navigation controller's stack.
class Window : public Platform::Ui::View, public Analytics::IAnalyticsTrackable {
public:
    explicit Window(std::string name);
    ~Window() override;

    // The controller whose stack or modal list holds the window; null for a top-level window.
    UI::NavigationController* NavigationController = nullptr;
    // The tab bar controller the window belongs to; null outside the tab bar.
    UI::TabBarController::TabBarController* TabBarController = nullptr;
    bool IsPresentedAsModal = false;
    // Opened by the menu manager, the window hides (or closes) the windows below it.
    bool DisableWindowsUnderneath = false;
    // Hidden by a newer window, the window is closed and destroyed instead.
    bool DestroyOnDisable = true;

    // What the window does when the hardware back button reaches it.
    virtual void OnBackButton() = 0;

    WindowHandle Handle() { return WindowHandle(*this); }
};

inline WindowHandle::WindowHandle(Window& window)
    : _ref(window.Ref())
{
}

inline Window* WindowHandle::Get() const
{
    return static_cast<Window*>(_ref.Get());
}

} // namespace Game::Src::UI
