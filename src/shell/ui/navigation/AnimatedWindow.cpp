/*
 * Runs a window's opening and closing, with or without an animator. Close announces itself first,
 * then takes one of three routes: a pop from the navigation stack, an immediate removal, or a
 * removal once the animator has finished.
 */
#include "shell/ui/navigation/AnimatedWindow.h"

#include "shell/ui/navigation/MenuManager.h"
#include "shell/ui/navigation/NavigationController.h"

namespace Game::Src::UI {

AnimatedWindow::AnimatedWindow(std::string name, const WindowContext& context)
    : Window(std::move(name))
    , _context(context)
{
}

AnimatedWindow::~AnimatedWindow() = default;

Platform::Ui::View* AnimatedWindow::WindowContentPanel() const
{
    return _windowAnimator ? _windowAnimator->WindowContentPanel() : nullptr;
}

WindowAnimator& AnimatedWindow::AddAnimator(WindowAnimator::Settings settings)
{
    _windowAnimator = std::make_unique<WindowAnimator>(_context, *this, settings);
    return *_windowAnimator;
}

void AnimatedWindow::Open()
{
    if (_windowAnimator)
        _windowAnimator->OnOpenAnimation(nullptr);
}

void AnimatedWindow::Close()
{
    if (_isClosing)
        return;
    // Set before subscribers are told, so a subscriber that calls Close again returns at once.
    _isClosing = true;
    _onClose.OnNext(true);
    _onClose.OnCompleted();
    // Modal windows are not popped; they go on to the animator and FinishClose.
    if (NavigationController && !IsPresentedAsModal) {
        NavigationController->PopWindow(true);
        return;
    }
    if (!_windowAnimator) {
        FinishClose();
        return;
    }
    // Captures a handle, not this, because the window may be gone when the animation ends.
    _windowAnimator->Close([handle = Handle()] {
        if (auto* window = static_cast<AnimatedWindow*>(handle.Get()))
            window->FinishClose();
    });
}

void AnimatedWindow::FinishClose()
{
    // A window reaching this point with a controller was presented as a modal; one without belongs
    // to the menu.
    if (NavigationController)
        NavigationController->DismissModalWindow(*this);
    else
        _context.Menu.CloseWindow(this);
}

} // namespace Game::Src::UI
