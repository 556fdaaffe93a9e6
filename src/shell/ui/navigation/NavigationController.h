#pragma once

#include "platform/rx/Subject.h"
#include "platform/tween/Tween.h"
#include "shell/ui/navigation/IModalWindowPresenter.h"
#include "shell/ui/navigation/MenuManager.h"
#include "shell/ui/navigation/Window.h"
#include "shell/ui/navigation/WindowContext.h"
#include "shell/ui/navigation/WindowList.h"

#include <concepts>
#include <functional>
#include <memory>
#include <vector>

namespace Game::Src::UI {

// A stack of screens: pushed screens slide in from the right over the root screen and slide out
// again when popped. Dialogs presented from its screens are top-level windows of the menu that
// slide along with the stack. The controller is itself a window.
class NavigationController : public Window, public Windows::IModalWindowPresenter {
public:
    static constexpr double AnimationTime = 0.3;
    using WindowFactory = std::function<std::unique_ptr<Window>()>;

    // Pushes the root screen made by rootWindow, not animated.
    NavigationController(std::string name, const WindowContext& context, const WindowFactory& rootWindow);
    ~NavigationController() override;

    // Pushes a new window from the menu's template of class T; null when there is none.
    template <std::derived_from<Window> T> T* PushWindow(bool animated)
    {
        const auto* found = _context.Menu.GetTemplate<T>();
        return found ? static_cast<T*>(PushWindowTemplate(*found, animated)) : nullptr;
    }
    // Makes a window from the template and pushes it; null when the template made none.
    Window* PushWindowTemplate(const WindowList::Template& windowTemplate, bool animated);
    // Pushes a window that already exists; the controller takes it over.
    template <std::derived_from<Window> T> T& PushWindow(std::unique_ptr<T> newWindow, bool animated)
    {
        T& window = *newWindow;
        Push(std::move(newWindow), animated);
        return window;
    }
    // Refused (logged) while only the root screen is on the stack.
    void PopWindow(bool animated);
    void PopToRootWindow(bool animated);

    Window* TopWindow() const { return _windowsStack.empty() ? nullptr : _windowsStack.back(); }
    int WindowsCount() const { return static_cast<int>(_windowsStack.size()); }
    // The stack size after each push or pop.
    Platform::Rx::Observable<int> WindowsDisplayed() const { return _windowsDisplayed.AsObservable(); }
    // The modal windows still open, oldest first.
    std::vector<Window*> ModalWindows() const;

    void DismissModalWindow(Window& window) override;
    // The newest modal window gets it, or else the top screen.
    void OnBackButton() override;

protected:
    Window* PresentModalWindowOfType(std::type_index type) override;
    const WindowContext& Context() const { return _context; }

private:
    struct Placement;
    void Push(std::unique_ptr<Window> newWindow, bool animated);
    void RemovePopped(Window& current, Window& newTop, bool animated);
    void Slide(std::vector<Placement> placements, std::function<void()> onEnd);
    void PruneModalWindows();

    WindowContext _context;
    Platform::Ui::View& _content;
    std::vector<Window*> _windowsStack; // owned by _content; root at the front
    std::vector<WindowHandle> _modalWindows;
    Platform::Rx::Subject<int> _windowsDisplayed;
    std::vector<Platform::Tween::Tween> _slides;
    // Lets slide callbacks that outlive the controller see that it is gone.
    std::shared_ptr<const char> _alive = std::make_shared<const char>('\0');
};

} // namespace Game::Src::UI
