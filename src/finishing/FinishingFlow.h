#pragma once

#include "content/model/UserImage.h"
#include "finishing/FinishingServices.h"
#include "platform/rx/Subscription.h"
#include "shell/ui/navigation/MenuManager.h"
#include "shell/ui/navigation/NavigationController.h"
#include "shell/ui/navigation/WindowContext.h"

#include <functional>
#include <memory>
#include <vector>

namespace Game::Src::ColoringBook::Filters {

class FilterSelectWindow;
class FinishPictureNavigationController;

// The two ways into finishing a picture: from the coloring scene (a stack of its own over the
// scene) and from the gallery (pushed onto the gallery's stack). Made once by the composition root.
class FinishingFlow {
public:
    FinishingFlow(FinishingServices& services, UI::MenuManager& menu, const UI::WindowContext& context);
    ~FinishingFlow();
    FinishingFlow(const FinishingFlow&) = delete;
    FinishingFlow& operator=(const FinishingFlow&) = delete;

    // The services with RunLater bound to this flow's timers.
    FinishingServices& Services() { return _services; }

    // The menu's template of FinishPictureNavigationController.
    std::unique_ptr<FinishPictureNavigationController> MakeFinishController();

    // The coloring scene's finish: the work's textures are saved already. onFinished runs when the
    // user is done (the flow's windows are closed by then); closing the filter screen only ends the flow.
    // onEnded runs whenever the flow's stack closes.
    void OpenFromColoring(
        Src::Model::UserImagePtr userImage, std::function<void()> onFinished, std::function<void()> onEnded = {});
    // The gallery's share: pushes the filter screen onto `controller`; done pops it back to its root.
    // The work's textures are read fresh and dropped from the cache after the screen closes.
    FilterSelectWindow* OpenFromGallery(UI::NavigationController& controller, Src::Model::UserImagePtr userImage);

private:
    void RunLater(double seconds, std::function<void()> action);

    FinishingServices _services;
    UI::MenuManager& _menu;
    const UI::WindowContext& _context;
    struct Pending {
        Platform::Rx::Subscription Timer;
        bool Done = false;
    };
    std::vector<std::unique_ptr<Pending>> _pending;
};

} // namespace Game::Src::ColoringBook::Filters
