#pragma once

#include "platform/rx/Subject.h"
#include "shell/ui/navigation/Window.h"
#include "shell/ui/navigation/WindowAnimator.h"
#include "shell/ui/navigation/WindowContext.h"

#include <memory>

namespace Game::Src::UI {

// A window with an entrance and exit animation: the base of every dialog and most screens.
// Close() pops it from its navigation controller (the slide is the animation) or plays the
// animator's close animation and then removes it from the menu.
class AnimatedWindow : public Window {
public:
    AnimatedWindow(std::string name, const WindowContext& context);
    ~AnimatedWindow() override;

    // True once, when Close begins; then completes.
    Platform::Rx::Observable<bool> OnClose() const { return _onClose.AsObservable(); }
    // The animator's content panel; null without an animator.
    Platform::Ui::View* WindowContentPanel() const;
    WindowAnimator* Animator() const { return _windowAnimator.get(); }
    bool IsClosing() const { return _isClosing; }

    virtual void Open();
    // A second call while the window closes is ignored (a double tap must not pop two screens).
    virtual void Close();

protected:
    // Called by the derived window once its content panel exists.
    WindowAnimator& AddAnimator(WindowAnimator::Settings settings);
    const WindowContext& Context() const { return _context; }

private:
    void FinishClose();

    WindowContext _context;
    std::unique_ptr<WindowAnimator> _windowAnimator;
    Platform::Rx::Subject<bool> _onClose;
    bool _isClosing = false;
};

} // namespace Game::Src::UI
