#pragma once

#include "coloring/model/TexturesModel.h"
#include "content/model/ContentData.h"
#include "content/services/UserImagesService.h"
#include "content/textures/ITexturesLoadService.h"
#include "finishing/ImageFiltersModel.h"
#include "platform/rx/Scheduler.h"
#include "platform/services/print/PdfPage.h"
#include "platform/services/share/IShareService.h"
#include "platform/text/Localization.h"
#include "services/analytics/AnalyticsEvent.h"
#include "shell/common/EventDispatcher.h"
#include "shell/ui/theme/Theme.h"

#include <functional>
#include <string>

namespace Game::Src::ColoringBook::Filters {

// What the filter and share screens use, built once by the finishing flow; all outlive the screens.
struct FinishingServices {
    const UI::Theme& Theme;
    const Platform::Text::Localization& Texts;
    Platform::Rx::IFrameScheduler& Frames;
    Src::Services::ITexturesLoadService& TexturesLoadService;
    Model::TexturesModel& TexturesModel;
    const Src::Model::ContentData& Content;
    Src::Services::UserImagesService& UserImages;
    Src::Common::EventDispatcher& Events;
    ImageFiltersModel& Filters;
    Platform::Services::IShareService& Share;
    Analytics::AnalyticsEvent& SharedEvent;
    Platform::Services::PaperSize Paper;
    std::string AssetFolder;
    std::string DataFolder;
    // Shows a message (already translated) in a toast.
    std::function<void(const std::string& text)> ShowToast;
    // Runs the action after that many seconds of frame time, whatever becomes of the caller.
    std::function<void(double seconds, std::function<void()> action)> RunLater;
};

} // namespace Game::Src::ColoringBook::Filters
