/*
 * Keeps a stack of screens whose views live in one content view, with the last one on top. A push
 * or pop changes the stack at once, while an animated slide runs on and hides or destroys the
 * outgoing screen only at its end. Dialogs are opened and closed by the menu manager; the
 * controller keeps handles to them so that they can move with the screens and get the back button
 * first. Slide callbacks reach windows through handles, since a window may be gone before its
 * slide ends.
 */
#include "shell/ui/navigation/NavigationController.h"

#include "platform/core/Log.h"
#include "platform/ui/ViewTweens.h"

#include <algorithm>

namespace Game::Src::UI {

using Platform::Core::Vector2;

namespace {

// Anchors are fractions of the parent: x from 0 to 1 fills it, 1 to 2 lies one full width to the
// right and -1 to 0 one width to the left.
constexpr Vector2 LeftMin { -1, 0 }, LeftMax { 0, 1 };
constexpr Vector2 CentreMin { 0, 0 }, CentreMax { 1, 1 };
constexpr Vector2 RightMin { 1, 0 }, RightMax { 2, 1 };

} // namespace

// Where one window slides to.
struct NavigationController::Placement {
    Window* Target;
    Vector2 AnchorMin, AnchorMax;
};

NavigationController::NavigationController(
    std::string name, const WindowContext& context, const WindowFactory& rootWindow)
    : Window(std::move(name))
    , _context(context)
    , _content(AddChild<Platform::Ui::View>("Content"))
{
    _content.Transform.Stretch();
    auto root = rootWindow ? rootWindow() : nullptr;
    // Without a root the stack stays empty and TopWindow returns null, so code using it has to
    // allow for that.
    if (!root) {
        Platform::Core::Log::Error(Name() + " has no root window");
        return;
    }
    Push(std::move(root), false);
}

NavigationController::~NavigationController()
{
    // Slide callbacks check _alive: none of them may touch the controller's screens from here on.
    _alive.reset();
    for (auto& slide : _slides)
        slide.Kill();
    // Its dialogs outlive it as plain top-level windows of the menu.
    for (Window* modal : ModalWindows())
        if (modal->NavigationController == this) {
            // A dialog presented again by another controller names that one by now, and the check
            // above leaves it alone.
            modal->NavigationController = nullptr;
            modal->IsPresentedAsModal = false;
        }
}

Window* NavigationController::PushWindowTemplate(const WindowList::Template& windowTemplate, bool animated)
{
    // The menu makes the window but does not list it as open, so it leaves through this
    // controller's pops and not through the menu's CloseWindow.
    auto window = _context.Menu.MakeWindow(windowTemplate);
    if (!window)
        return nullptr;
    Window* made = window.get();
    Push(std::move(window), animated);
    return made;
}

void NavigationController::Push(std::unique_ptr<Window> newWindow, bool animated)
{
    Window& window = static_cast<Window&>(_content.AddChild(std::move(newWindow)));
    window.NavigationController = this;
    window.TabBarController = TabBarController;
    // Read before the new window goes on the stack; afterwards TopWindow would return the new
    // window itself.
    Window* previous = TopWindow();
    if (animated) {
        // With A on top, pushing B starts B at x 1 to 2 and slides it to 0 to 1, while A and the
        // open dialogs move to -1 to 0.
        window.Transform.AnchorMin = RightMin;
        window.Transform.AnchorMax = RightMax;
        std::vector<Placement> placements;
        if (previous)
            placements.push_back({ previous, LeftMin, LeftMax });
        placements.push_back({ &window, CentreMin, CentreMax });
        for (Window* modal : ModalWindows())
            placements.push_back({ modal, LeftMin, LeftMax });
        // The covered screen stays active during the slide, so it can be seen moving out, and is
        // switched off at the end.
        WindowHandle hidden = previous ? previous->Handle() : WindowHandle();
        Slide(std::move(placements), [hidden] {
            if (auto* shown = hidden.Get())
                shown->SetActive(false);
        });
    } else if (previous) {
        previous->SetActive(false);
    }
    if (_context.WindowOpenAnalyticsEvent)
        _context.WindowOpenAnalyticsEvent->Publish(window);
    _windowsStack.push_back(&window);
    _windowsDisplayed.OnNext(WindowsCount());
}

void NavigationController::PopWindow(bool animated)
{
    if (_windowsStack.size() <= 1) {
        Platform::Core::Log::Error("Cannot pop window when there is only root window on the stack");
        return;
    }
    // The window leaves the stack here but is destroyed in RemovePopped, after the slide if there
    // is one.
    Window* current = _windowsStack.back();
    _windowsStack.pop_back();
    _windowsDisplayed.OnNext(WindowsCount());
    RemovePopped(*current, *_windowsStack.back(), animated);
}

void NavigationController::PopToRootWindow(bool animated)
{
    if (_windowsStack.size() <= 1) {
        Platform::Core::Log::Error("Cannot pop window when there is only root window on the stack");
        return;
    }
    Window* current = _windowsStack.back();
    _windowsStack.pop_back();
    // From R, A, B, C this destroys B and then A at once, leaving R; only C, taken off before,
    // slides out.
    while (_windowsStack.size() > 1) {
        _windowsStack.back()->Destroy();
        _windowsStack.pop_back();
    }
    RemovePopped(*current, *_windowsStack.front(), animated);
}

void NavigationController::RemovePopped(Window& current, Window& newTop, bool animated)
{
    // The screen was switched off when it was covered, so it has to be active before it slides
    // back in.
    newTop.SetActive(true);
    if (animated) {
        std::vector<Placement> placements { { &current, RightMin, RightMax }, { &newTop, CentreMin, CentreMax } };
        // An animated push moved the open dialogs to the left, so they return to the centre
        // together with the screen.
        for (Window* modal : ModalWindows())
            placements.push_back({ modal, CentreMin, CentreMax });
        Slide(std::move(placements), [popped = current.Handle()] {
            if (auto* window = popped.Get())
                window->Destroy();
        });
    } else {
        // The new top may have slid out to the left when it was covered; bring it back with it.
        newTop.Transform.AnchorMin = CentreMin;
        newTop.Transform.AnchorMax = CentreMax;
        for (Window* modal : ModalWindows()) {
            modal->Transform.AnchorMin = CentreMin;
            modal->Transform.AnchorMax = CentreMax;
        }
        current.Destroy();
    }
    _windowsDisplayed.OnNext(WindowsCount());
}

void NavigationController::Slide(std::vector<Placement> placements, std::function<void()> onEnd)
{
    // Finished slides are dropped, so the list holds just those the destructor still has to kill.
    std::erase_if(_slides, [](const Platform::Tween::Tween& slide) { return !slide.IsActive(); });
    auto sequence = _context.Tweens.NewSequence();
    for (const auto& placement : placements) {
        auto tween = Platform::Ui::TweenAnchors(
            _context.Tweens, *placement.Target, placement.AnchorMin, placement.AnchorMax, AnimationTime);
        tween.SetEase(Platform::Tween::Ease::InOutSine);
        sequence.Join(tween);
    }
    // The end runs once, whether the slide completes or is cut short.
    auto end = [alive = std::weak_ptr<const char>(_alive), onEnd = std::move(onEnd), done = false]() mutable {
        if (done || alive.expired())
            return;
        // Set before the call, so that a kill caused by onEnd itself cannot run it a second time.
        done = true;
        onEnd();
    };
    // Both callbacks share one closure. With a copy each they would have separate done flags, and
    // onEnd could run once for completion and again for the kill.
    auto shared = std::make_shared<decltype(end)>(std::move(end));
    Platform::Tween::Tween slide = sequence;
    slide.OnComplete([shared] { (*shared)(); }).OnKill([shared] { (*shared)(); });
    _slides.push_back(slide);
}

std::vector<Window*> NavigationController::ModalWindows() const
{
    std::vector<Window*> windows;
    for (const auto& handle : _modalWindows)
        if (auto* window = handle.Get(); window && !window->IsDestroyed())
            windows.push_back(window);
    return windows;
}

void NavigationController::PruneModalWindows()
{
    std::erase_if(_modalWindows, [](const WindowHandle& handle) {
        auto* window = handle.Get();
        return !window || window->IsDestroyed();
    });
}

Window* NavigationController::PresentModalWindowOfType(std::type_index type)
{
    const auto* found = _context.Menu.GetTemplate(type);
    Window* window = found ? _context.Menu.OpenWindow(*found) : nullptr;
    if (!window)
        return nullptr;
    // The menu may return a dialog that another controller presented earlier; it changes hands
    // here.
    window->NavigationController = this;
    window->IsPresentedAsModal = true;
    PruneModalWindows();
    // A dialog already open is shown again by the menu, not opened twice: list it once.
    const auto listed = ModalWindows();
    if (std::ranges::find(listed, window) == listed.end())
        _modalWindows.push_back(window->Handle());
    return window;
}

void NavigationController::DismissModalWindow(Window& window)
{
    _context.Menu.CloseWindow(&window);
    // CloseWindow may already have destroyed the window, so only its address is compared.
    std::erase_if(_modalWindows, [&window](const WindowHandle& handle) { return handle.Get() == &window; });
    PruneModalWindows();
}

void NavigationController::OnBackButton()
{
    const auto modals = ModalWindows();
    if (!modals.empty()) {
        // With dialogs D1 and then D2 presented, D2 takes the press; the top screen gets none
        // until both are gone.
        modals.back()->OnBackButton();
        return;
    }
    if (auto* top = TopWindow())
        top->OnBackButton();
}

} // namespace Game::Src::UI
