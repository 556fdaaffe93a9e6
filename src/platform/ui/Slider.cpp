/*
 * Maps a pointer's x to a value from 0 to 1 and the value back to a knob position, both through
 * the same track ends, so the knob's centre follows the finger along the track. Press and drag
 * events go through MoveTo, which publishes each actual change; the release then publishes one
 * commit if the value differs from the one stored at the press. SetValue bypasses both subjects.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/UiRenderer.h"

#include <algorithm>

namespace Platform::Ui {

Slider::Slider(std::string name)
    : View(std::move(name))
{
    RaycastTarget = true;
}

void Slider::SetValue(float value)
{
    _value = std::clamp(value, 0.f, 1.f);
    MarkDirty();
}

float Slider::TrackStart() const
{
    const Rect rect = WorldRect();
    // Half a knob is kept free at each end: in a rect 100 wide at x 0, a knob of 28 gives a track
    // from 14 to 86. In a rect narrower than the knob both ends meet in the middle.
    return rect.X + std::min(KnobDiameter * WorldScale().x, rect.Width) / 2;
}

float Slider::TrackEnd() const
{
    const Rect rect = WorldRect();
    return rect.X + rect.Width - std::min(KnobDiameter * WorldScale().x, rect.Width) / 2;
}

float Slider::ValueAt(Core::Vector2 canvasPoint) const
{
    const float start = TrackStart(), end = TrackEnd();
    // A track without length cannot tell positions apart and would make the division below fail,
    // so the value stays.
    if (end <= start)
        return _value;
    return std::clamp((canvasPoint.x - start) / (end - start), 0.f, 1.f);
}

Core::Vector2 Slider::KnobCentre() const
{
    const Rect rect = WorldRect();
    return { TrackStart() + (TrackEnd() - TrackStart()) * _value, rect.Y + rect.Height / 2 };
}

void Slider::MoveTo(Core::Vector2 canvasPoint)
{
    const float value = ValueAt(canvasPoint);
    if (value == _value)
        return;
    // Stored before publishing, so a listener that reads Value gets the new one.
    _value = value;
    MarkDirty();
    _changed.OnNext(_value);
}

bool Slider::OnPointerDown(const PointerEventData& data)
{
    _pressed = true;
    // Taken before MoveTo, so a plain tap that moves the knob also counts as a change to commit.
    _valueAtPress = _value;
    MoveTo(data.Position);
    return true;
}

bool Slider::OnPointerUp(const PointerEventData&)
{
    if (!_pressed)
        return true;
    _pressed = false;
    // A drag that ends back at the starting value commits nothing, though its moves were
    // published.
    if (_value != _valueAtPress)
        _committed.OnNext(_value);
    return true;
}

bool Slider::OnBeginDrag(const PointerEventData& data)
{
    MoveTo(data.Position);
    return true;
}

bool Slider::OnDrag(const PointerEventData& data)
{
    if (_pressed)
        MoveTo(data.Position);
    return true;
}

bool Slider::OnEndDrag(const PointerEventData&)
{
    return true;
}

void Slider::Draw(UiRenderer& renderer) const
{
    const Rect rect = WorldRect();
    const Core::Vector2 scale = WorldScale();
    const float thickness = TrackThickness * scale.y;
    const float knob = std::min({ KnobDiameter * scale.x, rect.Width, rect.Height });
    const Core::Vector2 centre = KnobCentre();
    const float trackY = centre.y - thickness / 2;
    UiQuad track;
    track.Area = { TrackStart(), trackY, TrackEnd() - TrackStart(), thickness };
    track.Colors.fill(TrackColor);
    track.CornerRadius = thickness / 2;
    renderer.DrawQuad(track);
    UiQuad fill = track;
    fill.Area.Width = centre.x - TrackStart();
    fill.Colors.fill(FillColor);
    if (fill.Area.Width > 0)
        renderer.DrawQuad(fill);
    UiQuad dot;
    dot.Area = { centre.x - knob / 2, centre.y - knob / 2, knob, knob };
    dot.Colors.fill(KnobColor);
    dot.CornerRadius = knob / 2;
    dot.OutlineWidth = 2 * scale.x;
    dot.OutlineColor = KnobOutlineColor;
    renderer.DrawQuad(dot);
}

bool Slider::PollVisualChange()
{
    // Called first and unconditionally, so the base class's check runs even when the slider's own
    // fields have changed.
    const bool moved = View::PollVisualChange();
    // The colours and sizes are public fields that can be written without MarkDirty, so they are
    // compared with the last poll. `_seen` starts with a value of -1, outside the slider's range,
    // which makes the first poll report a change.
    const Seen now { _value, TrackColor, FillColor, KnobColor, KnobOutlineColor, TrackThickness, KnobDiameter };
    if (now == _seen)
        return moved;
    _seen = now;
    return true;
}

} // namespace Platform::Ui
