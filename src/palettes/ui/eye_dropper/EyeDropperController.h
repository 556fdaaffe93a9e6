#pragma once

#include "coloring/model/SelectedColoringToolModel.h"
#include "coloring/model/TexturesModel.h"
#include "content/analytics/IAnalyticsTrackable.h"
#include "palettes/ui/eye_dropper/EyeDropperModel.h"
#include "platform/input/PointerEvent.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subscription.h"
#include "platform/ui/LongPressRecognizer.h"
#include "services/analytics/AnalyticsEvent.h"

#include <functional>

namespace Game::Src::Palettes::UI {

// A long press on the picture turns the finger into an eye dropper: it samples the picture's own
// data a little above the finger while it moves, and lifting it makes the sampled colours the
// tool's. Painted pixels give their shown colour, unpainted ones their segment's two fill colours
// (a gradient is picked as a gradient). Off for the outline tool, the pattern brush and brushes
// sampled in time. The press follows the coloring controller's own hold rule, so a press the
// controller takes as a tap or a drag never becomes a dropper and the other way round.
class EyeDropperController final : private Analytics::IAnalyticsTrackable {
public:
    struct Dependencies {
        Platform::Rx::IFrameScheduler& Frames;
        EyeDropperModel& Model;
        ColoringBook::Model::TexturesModel& TexturesModel;
        ColoringBook::Model::SelectedColoringToolModel& ColoringToolModel;
        Analytics::AnalyticsEvent& EyeDropperColorSelectedAnalyticsEvent;
        // The picture's gestures in screen pixels (the pan-and-zoom camera's PicturePointer).
        Platform::Rx::Observable<Platform::Input::PointerEvent> PicturePointer;
        // Screen pixels to picture coordinates (0..1 over the picture, bottom-left origin).
        std::function<Platform::Core::Vector2(Platform::Core::Vector2)> ScreenToPicture;
        std::function<int()> ScreenHeight;
        // The controller's hold time and the pixels a press may move before it is a drag.
        double LongPressTime = 0.6;
        float DragThreshold = 10;
        // The sample point lies this share of the screen height above the finger.
        float SampleOffset = 0.05f;
    };

    explicit EyeDropperController(Dependencies dependencies);
    EyeDropperController(const EyeDropperController&) = delete;
    EyeDropperController& operator=(const EyeDropperController&) = delete;

    // Samples at a finger position (screen pixels); public for benchmarks and tests.
    void UpdateEyeDropper(Platform::Core::Vector2 finger);
    const Platform::Ui::LongPressRecognizer& Recognizer() const { return _recognizer; }

private:
    std::string AnalyticsId() const override { return "game"; }
    bool ToolAllowsIt() const;
    void LongPressGestureCallback(Platform::Ui::LongPressRecognizer::State state);
    void ApplyEyeDropperColor();

    Dependencies _d;
    Platform::Ui::LongPressRecognizer _recognizer;
    bool _sampledThisPress = false;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::Palettes::UI
