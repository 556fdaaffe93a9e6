#pragma once

namespace Game::Src::Services::Haptic_Feedback {

namespace Events {
// Published on the app's message broker by anything that wants a short vibration tick.
struct RequestHapticFeedbackEvent { };
} // namespace Events

// The device's vibration tick.
class HapticFeedback {
public:
    virtual ~HapticFeedback() = default;
    virtual void Initialize() = 0;
    virtual void Prepare() = 0;
    virtual void Dispose() = 0;
    virtual void PerformHapticFeedback() = 0;
};

// Desktops have no vibrator: the tick is a log line, so scripts can see that it was asked for.
class HapticFeedbackLog final : public HapticFeedback {
public:
    void Initialize() override { }
    void Prepare() override { }
    void Dispose() override { }
    void PerformHapticFeedback() override;
};

} // namespace Game::Src::Services::Haptic_Feedback
