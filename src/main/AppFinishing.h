#pragma once

#include "finishing/FinishingFlow.h"
#include "finishing/ImageFiltersModel.h"
#include "platform/services/share/DesktopShareService.h"
#include "services/analytics/AnalyticsEvent.h"

#include <memory>

namespace Tintara::App {

class AppServices;

// The finishing flow of the menu scene: the filters, the desktop share sheet and the flow that opens
// the filter and share screens from the coloring scene and from the gallery.
class AppFinishing {
public:
    struct Dependencies {
        AppServices& Services;
        const Game::Src::UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
        Game::Src::UI::MenuManager& Menu;
        const Game::Src::UI::WindowContext& Context;
        std::function<void(const std::string& text)> ShowToast;
        Platform::Services::DesktopShareService::Viewer Viewer;
    };

    // Null (logged) when the filters cannot be read: finishing then only saves.
    static std::unique_ptr<AppFinishing> Create(Dependencies dependencies);

    Game::Src::ColoringBook::Filters::FinishingFlow& Flow() { return *_flow; }
    Game::Src::ColoringBook::Filters::ImageFiltersModel& Filters() { return *_filters; }

private:
    AppFinishing(
        Dependencies dependencies, std::unique_ptr<Game::Src::ColoringBook::Filters::ImageFiltersModel> filters);

    std::unique_ptr<Game::Src::ColoringBook::Filters::ImageFiltersModel> _filters;
    Platform::Services::DesktopShareService _share;
    Game::Src::Analytics::AnalyticsEvent _sharedEvent;
    std::unique_ptr<Game::Src::ColoringBook::Filters::FinishingServices> _services;
    std::unique_ptr<Game::Src::ColoringBook::Filters::FinishingFlow> _flow;
};

} // namespace Tintara::App
