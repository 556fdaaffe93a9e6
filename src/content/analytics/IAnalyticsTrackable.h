#pragma once

#include <string>

namespace Game::Src::Analytics {

// An origin of analytics events: screens, dialogs and several services. Kept on a low rung so
// that content and coloring code can implement it.
class IAnalyticsTrackable {
public:
    virtual ~IAnalyticsTrackable() = default;
    virtual std::string AnalyticsId() const = 0;
};

} // namespace Game::Src::Analytics
