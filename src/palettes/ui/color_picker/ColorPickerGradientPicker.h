#pragma once

#include "platform/rx/Subject.h"
#include "platform/rx/Subscription.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Game::Src::Palettes::UI {

// Which of a gradient's two colours the wheel edits.
enum class ColorPicked { Main = 0, Secondary = 1 };

// The gradient row of the colour picker: a handle for each end of the gradient (showing its colour)
// and the strip between them. Tapping a handle selects that end; the selected handle is larger.
class ColorPickerGradientPicker : public Platform::Ui::View {
public:
    explicit ColorPickerGradientPicker(Platform::Tween::TweenManager& tweens);
    ~ColorPickerGradientPicker() override;

    // Each selection, also the first one (Main) made when the row starts.
    Platform::Rx::Observable<ColorPicked> OnColorSwitched() const { return _onColorSwitched.AsObservable(); }
    // Publishes Main: the row's start.
    void Start();
    void SetHandlesActive(bool active);
    void SetMainColor(Platform::Core::Color color);
    void SetSecondaryColor(Platform::Core::Color color);

    Platform::Ui::Button& MainColorButton() { return _mainColorButton; }
    Platform::Ui::Button& SecondaryColorButton() { return _secondaryColorButton; }
    const Platform::Ui::Image& Strip() const { return _strip; }

private:
    void Switch(ColorPicked picked);

    Platform::Tween::TweenManager& _tweens;
    Platform::Ui::Image& _strip;
    Platform::Ui::Button& _mainColorButton;
    Platform::Ui::Button& _secondaryColorButton;
    Platform::Ui::Image& _colorPreviewImageLeft;
    Platform::Ui::Image& _colorPreviewImageRight;
    Platform::Tween::Tween _mainScale, _secondaryScale;
    Platform::Rx::Subject<ColorPicked> _onColorSwitched;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::Palettes::UI
