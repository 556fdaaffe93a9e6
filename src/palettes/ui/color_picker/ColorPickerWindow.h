#pragma once

#include "palettes/ui/color_picker/ColorPickerGradientPicker.h"
#include "palettes/ui/color_picker/ColorPickerWheel.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subscription.h"
#include "platform/text/Localization.h"
#include "platform/tween/Tween.h"
#include "services/analytics/AnalyticsEvent.h"
#include "shell/ui/navigation/AnimatedWindow.h"
#include "shell/ui/theme/Theme.h"
#include "variables/TypedVariables.h"

#include <functional>

namespace Game::Src::Palettes::UI {

// The dialog in which the user makes a colour (or a gradient's two colours) for a custom palette
// slot on the colour wheel. Apply hands the colours back, delete empties the slot; both close it.
// Colours the wheel has not touched come back exactly as they were given.
class ColorPickerWindow final : public Game::Src::UI::AnimatedWindow {
public:
    struct Dependencies {
        const Game::Src::UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
        Platform::Tween::TweenManager& Tweens;
        Platform::Rx::IFrameScheduler& Frames;
        // True from Init until 5 frames after the close began (the palette list stays still meanwhile).
        Brelk::Variables::BoolVariable& ColorPickerOpen;
        Analytics::AnalyticsEvent& ColorSelectedAnalyticsEvent;
        Analytics::AnalyticsEvent& ColorDeletedAnalyticsEvent;
    };
    using PickedCallback = std::function<void(Platform::Core::Color main, Platform::Core::Color secondary)>;

    ColorPickerWindow(const Game::Src::UI::WindowContext& context, Dependencies dependencies);
    ~ColorPickerWindow() override;

    // Right after opening. `gradient` shows the two handles; colours outside 0..1 (or NaN) are clamped.
    void Init(Platform::Core::Color currentMainColor, Platform::Core::Color currentSecondaryColor, bool gradient,
        PickedCallback onPicked, std::function<void()> onDelete);
    void Close() override;
    void OnBackButton() override { Close(); }
    std::string AnalyticsId() const override { return "color_picker"; }

    struct Views {
        ColorPickerWheel& Wheel;
        ColorPickerGradientPicker& GradientPicker;
        Platform::Ui::View& PreviewRow; // solid colours: old and new side by side
        Platform::Ui::Image& Preview; // the colour made now
        Platform::Ui::Image& PreviewOld; // the colour the picker was opened with
        Platform::Ui::Button& Apply;
        Platform::Ui::Button& Delete;
        Platform::Ui::Button& Close;
    };
    const Views& Parts() const { return _views; }
    Platform::Core::Color MainColor() const { return _mainColor; }
    Platform::Core::Color SecondaryColor() const { return _secondaryColor; }

private:
    static Views Build(ColorPickerWindow& window, const Dependencies& dependencies);
    void OnWheelColor(Platform::Core::Color color);
    void OnSwitched(ColorPicked picked);
    void SetMainDisplay(Platform::Core::Color color);
    void SetSecondaryDisplay(Platform::Core::Color color);
    void Finish(Analytics::AnalyticsEvent& analyticsEvent);

    Dependencies _dependencies;
    Views _views;

    Platform::Core::Color _openedWith { 1, 1, 1, 1 };
    Platform::Core::Color _mainColor { 1, 1, 1, 1 };
    Platform::Core::Color _secondaryColor { 1, 1, 1, 1 };
    ColorPicked _colorPicked = ColorPicked::Main;
    bool _gradient = false;
    PickedCallback _onPicked;
    std::function<void()> _onDelete;
    int _framesUntilClosed = -1;
    Platform::Rx::Subscription _closeFrames;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::Palettes::UI
