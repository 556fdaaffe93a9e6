#pragma once

#include "shell/ui/navigation/NavigationController.h"

namespace Game::Src::ColoringBook::Filters {

// The stack of the finishing screens over the coloring scene; its root is the filter screen.
class FinishPictureNavigationController final : public UI::NavigationController {
public:
    FinishPictureNavigationController(const UI::WindowContext& context, const WindowFactory& rootWindow)
        : NavigationController("FinishPictureNavigationController", context, rootWindow)
    {
    }
    std::string AnalyticsId() const override { return "FinishPictureNavigationController"; }
};

} // namespace Game::Src::ColoringBook::Filters
