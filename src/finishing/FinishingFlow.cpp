/*
 * Opens the filter screen in one of two ways and decides what closing and finishing do in each.
 * From coloring it opens a separate stack through the menu and closes that stack at the end; from
 * the gallery it pushes onto the given stack and later pops back to its root. Both ways share this
 * flow's copy of the services, whose RunLater is backed by timers the flow owns.
 */
#include "finishing/FinishingFlow.h"

#include "finishing/FilterSelectWindow.h"
#include "finishing/FinishPictureNavigationController.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"

namespace Game::Src::ColoringBook::Filters {

namespace Log = Platform::Core::Log;

FinishingFlow::FinishingFlow(FinishingServices& services, UI::MenuManager& menu, const UI::WindowContext& context)
    : _services(services)
    , _menu(menu)
    , _context(context)
{
    // Set on the flow's own copy, so the services object passed in is not changed. The function
    // captures this flow and must not be called after it is gone.
    _services.RunLater = [this](double seconds, std::function<void()> action) { RunLater(seconds, std::move(action)); };
}

FinishingFlow::~FinishingFlow() = default;

void FinishingFlow::RunLater(double seconds, std::function<void()> action)
{
    // Finished timers are removed here, on the next call, and not in their own callback, which
    // would destroy a subscription while it is still running.
    std::erase_if(_pending, [](const std::unique_ptr<Pending>& pending) { return pending->Done; });
    auto pending = std::make_unique<Pending>();
    // The entry lives on the heap, so this pointer stays valid when the vector grows or moves its
    // elements.
    auto* entry = pending.get();
    pending->Timer = Platform::Rx::Timer(_services.Frames, seconds)
                         .Subscribe([entry, action = std::move(action)](const std::int64_t&) {
                             // Done is set after the action: if the action itself calls RunLater,
                             // the clean-up there must not erase the entry now running.
                             action();
                             entry->Done = true;
                         });
    _pending.push_back(std::move(pending));
}

std::unique_ptr<FinishPictureNavigationController> FinishingFlow::MakeFinishController()
{
    return std::make_unique<FinishPictureNavigationController>(
        _context, [this] { return std::make_unique<FilterSelectWindow>(_context, _services); });
}

void FinishingFlow::OpenFromColoring(
    Src::Model::UserImagePtr userImage, std::function<void()> onFinished, std::function<void()> onEnded)
{
    auto* controller = _menu.OpenWindow<FinishPictureNavigationController>();
    // Covers both a menu that opened nothing and a stack whose top is another kind of window. In
    // either case onEnded runs and onFinished does not.
    auto* root = controller ? dynamic_cast<FilterSelectWindow*>(controller->TopWindow()) : nullptr;
    if (!root) {
        Log::Error("<color=#F0E68C>Image Filters</color> - the finishing screens cannot open");
        if (onEnded)
            onEnded();
        return;
    }
    // The handle is looked up at closing time, as the stack may be gone by then; onEnded runs
    // either way.
    auto close = [this, handle = controller->Handle(), onEnded] {
        if (auto* window = handle.Get())
            _menu.CloseWindow(window);
        if (onEnded)
            onEnded();
    };
    root->CloseRoot = close;
    // On finishing, the stack closes and onEnded runs before onFinished.
    root->Init(std::move(userImage), false, [close, onFinished = std::move(onFinished)] {
        close();
        if (onFinished)
            onFinished();
    });
}

FilterSelectWindow* FinishingFlow::OpenFromGallery(
    UI::NavigationController& controller, Src::Model::UserImagePtr userImage)
{
    auto& window = controller.PushWindow(std::make_unique<FilterSelectWindow>(_context, _services), true);
    // The gallery's stack may be gone when the user is done, so it is reached through its handle
    // and not by reference.
    window.Init(std::move(userImage), true, [handle = controller.Handle()] {
        if (auto* stack = static_cast<UI::NavigationController*>(handle.Get()))
            stack->PopToRootWindow(true);
    });
    return &window;
}

} // namespace Game::Src::ColoringBook::Filters
