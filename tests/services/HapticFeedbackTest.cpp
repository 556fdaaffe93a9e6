// One vibration tick per burst of requests, at the burst's start; none while haptics are off.
#include "platform/rx/ManualFrameScheduler.h"
#include "services/haptic_feedback/HapticFeedbackManager.h"

#include <gtest/gtest.h>

namespace {

using namespace Game::Src::Services::Haptic_Feedback;

class CountingFeedback final : public HapticFeedback {
public:
    void Initialize() override { ++Initialized; }
    void Prepare() override { }
    void Dispose() override { }
    void PerformHapticFeedback() override { ++Ticks; }
    int Initialized = 0;
    int Ticks = 0;
};

// The manager takes the four members above it, so it has to stay declared after them.
struct Fixture {
    CountingFeedback Feedback;
    Platform::Rx::MessageBroker Broker;
    Platform::Rx::ManualFrameScheduler Frames;
    Brelk::Variables::BoolVariable Enabled { "haptics", true };
    HapticFeedbackManager Manager { HapticFeedbackManager::Dependencies {
        .Feedback = Feedback, .Broker = Broker, .Frames = Frames, .HapticsEnabled = Enabled } };
    void Request() { Broker.Publish(Events::RequestHapticFeedbackEvent {}); }
};

TEST(HapticFeedback, OneTickPerBurstAtItsStart)
{
    struct Case {
        const char* Name;
        std::vector<int> RequestsPerFrame; // requests published in each frame, in order
        int Ticks;
    };
    // A frame without a request ends a burst. In { 2, 1, 0, 1 } the first frame ticks once, the
    // second continues the burst, the third is quiet and the fourth ticks again, which makes 2.
    const Case cases[] = {
        { "three in one frame", { 3 }, 1 },
        { "one every frame for a second", std::vector<int>(60, 1), 1 },
        { "two bursts with a quiet frame between", { 2, 1, 0, 1 }, 2 },
        { "single requests two frames apart", { 1, 0, 1, 0, 1 }, 3 },
        { "nothing", { 0, 0 }, 0 },
    };
    for (const auto& c : cases) {
        Fixture f;
        // Building the manager must already have initialised the feedback, exactly once.
        EXPECT_EQ(f.Feedback.Initialized, 1);
        for (int requests : c.RequestsPerFrame) {
            for (int i = 0; i < requests; ++i)
                f.Request();
            f.Frames.Step();
        }
        EXPECT_EQ(f.Feedback.Ticks, c.Ticks) << c.Name;
    }
}

TEST(HapticFeedback, SwitchedOffNoTick)
{
    Fixture f;
    f.Enabled.SetCurrentValue(false);
    f.Request();
    f.Frames.Step();
    f.Frames.Step();
    EXPECT_EQ(f.Feedback.Ticks, 0);
    f.Enabled.SetCurrentValue(true);
    // The request made while haptics were off must not be caught up, so only this one counts. No
    // frame step follows it, which shows that the tick comes with the request itself.
    f.Request();
    EXPECT_EQ(f.Feedback.Ticks, 1);
}

} // namespace
