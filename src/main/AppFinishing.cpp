/*
 * Puts the finishing feature together at start: it loads the filters, fills the bundle of services
 * that the screens share, and creates the flow on top of it. Create returns null if the filters
 * fail to load, so an existing object has a usable filter list.
 */
#include "main/AppFinishing.h"

#include "main/AppServices.h"
#include "platform/core/Log.h"

namespace Tintara::App {

using namespace Game::Src::ColoringBook::Filters;

std::unique_ptr<AppFinishing> AppFinishing::Create(Dependencies dependencies)
{
    auto filters = ImageFiltersModel::Load(dependencies.Services.Platform().Paths.AssetsFolder);
    if (!filters) {
        Platform::Core::Log::Error("App - no image filters: " + filters.GetError().Message);
        return nullptr;
    }
    return std::unique_ptr<AppFinishing>(new AppFinishing(std::move(dependencies), std::move(*filters)));
}

AppFinishing::AppFinishing(Dependencies d, std::unique_ptr<ImageFiltersModel> filters)
    : _filters(std::move(filters))
    , _share(Platform::Services::DesktopShareService::ProcessEnvironment, d.Viewer)
    , _sharedEvent("picture_shared", d.Services.Analytics(), d.Services.UserImages())
{
    auto& s = d.Services;
    auto& p = s.Platform();
    // The bundle keeps references to _filters, _share and _sharedEvent. They are declared before
    // it in the class, so they are built earlier and destroyed later; keep that order.
    _services = std::make_unique<FinishingServices>(FinishingServices { d.Theme, d.Localization, p.Frames,
        s.TexturesLoadService(), s.TexturesModel(), s.Content(), s.UserImages(), p.Events, *_filters, _share,
        _sharedEvent, Platform::Services::PaperSize::ForLocale(Platform::Services::PaperSize::SystemPaperLocale()),
        p.Paths.AssetsFolder.string(), s.UserImages().DataFolder(), std::move(d.ShowToast), nullptr });
    _flow = std::make_unique<FinishingFlow>(*_services, d.Menu, d.Context);
    // Previews saved when the user leaves a picture show it through the filter it was finished with.
    s.TexturesModel().SetFilterMaterialSource([&filters = *_filters](const std::string& filterId) {
        return filters.GetFilterWithId(filterId)->RenderingMagerial;
    });
}

} // namespace Tintara::App
