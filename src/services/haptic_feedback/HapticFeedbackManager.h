#pragma once

#include "platform/rx/MessageBroker.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subscription.h"
#include "services/haptic_feedback/HapticFeedback.h"
#include "variables/TypedVariables.h"

#include <cstdint>
#include <optional>

namespace Game::Src::Services::Haptic_Feedback {

// Performs the feedback that `RequestHapticFeedbackEvent`s ask for, one tick per burst: the first request
// of a burst acts at once, and the burst lasts while requests keep coming frame after frame. Nothing
// while the user has switched haptics off.
class HapticFeedbackManager {
public:
    struct Dependencies {
        HapticFeedback& Feedback;
        Platform::Rx::MessageBroker& Broker;
        Platform::Rx::IFrameScheduler& Frames;
        Brelk::Variables::BoolVariable& HapticsEnabled;
    };

    explicit HapticFeedbackManager(Dependencies dependencies);
    ~HapticFeedbackManager();
    HapticFeedbackManager(const HapticFeedbackManager&) = delete;
    HapticFeedbackManager& operator=(const HapticFeedbackManager&) = delete;

private:
    void OnRequest();

    Dependencies _d;
    std::optional<std::int64_t> _lastRequestFrame;
    Platform::Rx::Subscription _requests;
};

} // namespace Game::Src::Services::Haptic_Feedback
