#pragma once

#include "platform/rx/Scheduler.h"
#include "platform/rx/Subscription.h"
#include "variables/TypedVariables.h"

#include <functional>

namespace Game::Src::Palettes::UI {

// When a one-time hint about a control shows: once the user has saved more works than the designer's
// threshold (so a first picture is never interrupted), a delay after the control appears, and never again
// once shown or once the user found the control by themselves.
class HintSchedule {
public:
    struct Dependencies {
        Platform::Rx::IFrameScheduler& Frames;
        Brelk::Variables::BoolVariable& WasDisplayed;
        std::function<int()> SavedWorks;
        int WorksBeforeHint = 1;
        float DelaySeconds = 20;
        std::function<void()> Show;
        std::function<void()> Hide;
    };

    explicit HintSchedule(Dependencies dependencies);

    // The control is on screen and usable.
    void Arm();
    // The user used the control or closed the hint: never again.
    void Cancel();
    bool IsShown() const { return _shown; }

private:
    Dependencies _d;
    bool _shown = false;
    Platform::Rx::Subscription _timer;
};

} // namespace Game::Src::Palettes::UI
