#pragma once

#include "platform/rx/Subject.h"
#include "platform/ui/Image.h"

#include <memory>

namespace Game::Src::Palettes::UI {

// The colour wheel (drawn by the wheel shader, see ColorWheelMath) with its draggable indicator.
// A press on the wheel picks the colour under it and a drag follows the finger; past the rim the
// indicator stays on the rim in the finger's direction. Only the user's picks are published:
// setting the colour from outside places the indicator and keeps the colour exactly as given.
class ColorPickerWheel : public Platform::Ui::Image {
public:
    ColorPickerWheel();

    Platform::Rx::Observable<Platform::Core::Color> OnColorChanged() const { return _onColorChanged.AsObservable(); }
    Platform::Core::Color CurrentColor() const { return _currentColor; }
    void SetCurrentColor(Platform::Core::Color color);
    // The indicator's place, 0..1 over the wheel.
    Platform::Core::Vector2 IndicatorPosition() const { return _indicatorPosition; }
    bool IsPicking() const { return _isPicking; }

    // Places the indicator at `relativePosition` (clamped onto the wheel) and publishes the colour there.
    void UpdateColorIndicator(Platform::Core::Vector2 relativePosition);

    bool OnPointerDown(const Platform::Ui::PointerEventData& data) override;
    bool OnPointerUp(const Platform::Ui::PointerEventData& data) override;
    bool OnBeginDrag(const Platform::Ui::PointerEventData& data) override;
    bool OnDrag(const Platform::Ui::PointerEventData& data) override;
    bool OnEndDrag(const Platform::Ui::PointerEventData& data) override;
    void Draw(Platform::Ui::UiRenderer& renderer) const override;

private:
    Platform::Core::Vector2 RelativePosition(Platform::Core::Vector2 canvasPoint) const;
    void PlaceIndicator(Platform::Core::Vector2 relativePosition, Platform::Core::Color shown);

    Platform::Ui::Image& _indicator;
    Platform::Ui::Image& _indicatorFill;
    Platform::Core::Color _currentColor { 1, 1, 1, 1 };
    Platform::Core::Vector2 _indicatorPosition { .5f, .5f };
    bool _isPicking = false;
    Platform::Rx::Subject<Platform::Core::Color> _onColorChanged;
    // Made from the renderer on the first draw.
    mutable std::shared_ptr<Platform::Gfx::Material> _wheelMaterial;
};

} // namespace Game::Src::Palettes::UI
