/*
 * Connects haptic requests from the broker to the feedback object and thins them out by frame
 * number. The constructor prepares the feedback before it subscribes, and the destructor ends the
 * subscription before it disposes of the feedback.
 */
#include "services/haptic_feedback/HapticFeedbackManager.h"

#include "platform/core/Log.h"

namespace Game::Src::Services::Haptic_Feedback {

void HapticFeedbackLog::PerformHapticFeedback()
{
    Platform::Core::Log::Info("Haptic feedback performed with success");
}

HapticFeedbackManager::HapticFeedbackManager(Dependencies dependencies)
    : _d(dependencies)
{
    _d.Feedback.Initialize();
    _d.Feedback.Prepare();
    _requests = _d.Broker.Receive<Events::RequestHapticFeedbackEvent>().Subscribe(
        [this](const Events::RequestHapticFeedbackEvent&) { OnRequest(); });
}

HapticFeedbackManager::~HapticFeedbackManager()
{
    _requests.Dispose();
    _d.Feedback.Dispose();
}

void HapticFeedbackManager::OnRequest()
{
    // A request every frame would starve a trailing throttle forever: the burst's first request acts.
    const std::int64_t frame = _d.Frames.FrameCount();
    // Requests at frames 10, 11 and 12 give one tick, at 10; one at 14 starts a new burst.
    const bool burstGoesOn = _lastRequestFrame && frame - *_lastRequestFrame <= 1;
    // Stored before the return, so suppressed requests prolong the burst too.
    _lastRequestFrame = frame;
    if (burstGoesOn || !_d.HapticsEnabled.CurrentValue())
        return;
    Platform::Core::Log::Info("Requested haptic feedback");
    _d.Feedback.PerformHapticFeedback();
}

} // namespace Game::Src::Services::Haptic_Feedback
