#pragma once

#include "platform/rx/Subject.h"
#include "platform/ui/IClickable.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressWave.h"

namespace Platform::Ui {

// An image that clicks: tinted and shrunk while held; a click fires on release over the button unless
// the press became a drag. Does nothing while not interactable, but still takes the press so views
// behind or above it do not act on it.
class Button : public Image, public IClickable {
public:
    explicit Button(std::string name = "Button");

    Rx::Observable<Rx::Unit> OnClick() override { return _clicked.AsObservable(); }

    Core::Color PressedTint { .85f, .85f, .85f, 1 };
    float PressedScale = .96f;
    // The wave from the press point; its colour and durations are the button's to tune.
    PressWave::Settings& PressEffect() { return _wave.Config; }
    const PressWave& Wave() const { return _wave; }

    bool IsPressed() const { return _pressed; }

    bool OnPointerDown(const PointerEventData& data) override;
    bool OnPointerUp(const PointerEventData& data) override;
    bool OnPointerClick(const PointerEventData& data) override;
    void Update(double deltaSeconds) override;
    void Draw(UiRenderer& renderer) const override;

protected:
    Core::Color EffectiveColor() const override;
    // Runs on a click before OnClick publishes.
    virtual void Clicked() { }

private:
    void SetPressed(bool pressed);

    Rx::Subject<Rx::Unit> _clicked;
    bool _pressed = false;
    // Drawing takes the wave's material from the renderer's pool.
    mutable PressWave _wave;
};

} // namespace Platform::Ui
