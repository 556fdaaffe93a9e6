#pragma once

#include "platform/core/Math.h"
#include "platform/rx/Subject.h"
#include "platform/ui/View.h"

namespace Platform::Ui {

// A horizontal slider: a track, the part of it up to the value filled, and a round knob. A press
// anywhere on the rect moves the knob there and a drag follows the finger; the value runs from 0
// at the track's left end to 1 at its right end. The whole rect takes the press, so a rect at
// least KnobTouchSize tall keeps the knob easy to hit.
class Slider : public View {
public:
    explicit Slider(std::string name = "Slider");

    static constexpr float KnobTouchSize = 48;

    Core::Color TrackColor { .85f, .85f, .85f, 1 };
    Core::Color FillColor { .2f, .4f, .9f, 1 };
    Core::Color KnobColor { 1, 1, 1, 1 };
    Core::Color KnobOutlineColor { .2f, .4f, .9f, 1 };
    float TrackThickness = 6; // canvas units
    float KnobDiameter = 28; // drawn; the touch area is the rect

    float Value() const { return _value; }
    // Moves the knob without publishing (a value set by the program, not the user). Clamped to [0, 1].
    void SetValue(float value);
    // The user's changes, as the knob moves (press and drag), at most one per pointer event.
    Rx::Observable<float> OnValueChanged() { return _changed.AsObservable(); }
    // Once per press that changed the value, when the finger lifts (or the press is cancelled).
    Rx::Observable<float> OnValueCommitted() { return _committed.AsObservable(); }
    bool IsDragging() const { return _pressed; }

    // The value a press at this canvas point gives: its x along the track, clamped.
    float ValueAt(Core::Vector2 canvasPoint) const;
    // Where the track runs (canvas units): the knob's centre stays on it, inside the rect.
    float TrackStart() const;
    float TrackEnd() const;
    // The knob's centre for the current value.
    Core::Vector2 KnobCentre() const;

    bool OnPointerDown(const PointerEventData& data) override;
    bool OnPointerUp(const PointerEventData& data) override;
    bool OnBeginDrag(const PointerEventData& data) override;
    bool OnDrag(const PointerEventData& data) override;
    bool OnEndDrag(const PointerEventData& data) override;
    void Draw(UiRenderer& renderer) const override;

protected:
    bool PollVisualChange() override;

private:
    void MoveTo(Core::Vector2 canvasPoint);

    Rx::Subject<float> _changed;
    Rx::Subject<float> _committed;
    float _value = 0;
    float _valueAtPress = 0;
    bool _pressed = false;
    struct Seen {
        float Value = -1;
        Core::Color Track, Fill, Knob, KnobOutline;
        float TrackThickness = 0, KnobDiameter = 0;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    Seen _seen;
};

} // namespace Platform::Ui
