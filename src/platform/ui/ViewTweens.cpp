/*
 * Builds tweens over view fields, each handed to TweenManager::To as a getter, a setter, an end
 * value and a duration. The two templates take a lambda returning a reference to the field, so the
 * same accessor serves reading and writing; TweenAnchors has its own pair because it moves two
 * fields together. The closures hold a ViewRef and look the view up at each call.
 */
#include "platform/ui/ViewTweens.h"

#include <memory>

namespace Platform::Ui {
namespace {

// A tween of one Vector2 field reached through `field`; does nothing once the view is gone.
template <class Field>
Tween::Tween TweenVector(Tween::TweenManager& tweens, View& view, Core::Vector2 end, double duration, Field field)
{
    const ViewRef ref = view.Ref();
    return tweens.To(
        [ref, field]() -> Core::Vector2 {
            View* v = ref.Get();
            // The zero is only a filler for a view that is gone; the setter then writes nothing.
            return v ? field(*v) : Core::Vector2 {};
        },
        [ref, field](Core::Vector2 value) {
            if (View* v = ref.Get()) {
                field(*v) = value;
                v->MarkDirty();
            }
        },
        end, duration);
}

template <class Field>
Tween::Tween TweenFloat(Tween::TweenManager& tweens, View& view, float end, double duration, Field field)
{
    const ViewRef ref = view.Ref();
    return tweens.To(
        [ref, field]() -> float {
            View* v = ref.Get();
            return v ? field(*v) : 0.f;
        },
        [ref, field](float value) {
            if (View* v = ref.Get()) {
                field(*v) = value;
                v->MarkDirty();
            }
        },
        end, duration);
}

// Progress is not clamped: from 0 to 10, a t of 1.2 gives 12.
Core::Vector2 Lerp(Core::Vector2 a, Core::Vector2 b, float t)
{
    return a + (b - a) * t;
}

} // namespace

Tween::Tween TweenAnchors(
    Tween::TweenManager& tweens, View& view, Core::Vector2 anchorMin, Core::Vector2 anchorMax, double duration)
{
    // Both anchors move on one 0..1 progress; the start is read when the tween starts.
    struct Start {
        Core::Vector2 Min, Max;
    };
    // Shared, because the getter fills it and the setter reads it; captured by value, each closure
    // would have a copy of its own.
    auto start = std::make_shared<Start>();
    const ViewRef ref = view.Ref();
    return tweens.To(
        [ref, start]() {
            if (View* v = ref.Get())
                *start = { v->Transform.AnchorMin, v->Transform.AnchorMax };
            return 0.f;
        },
        [ref, start, anchorMin, anchorMax](float t) {
            if (View* v = ref.Get()) {
                // Always measured from the stored start, not the current value: from .2 to .6, a t
                // of .25 gives .3.
                v->Transform.AnchorMin = Lerp(start->Min, anchorMin, t);
                v->Transform.AnchorMax = Lerp(start->Max, anchorMax, t);
                v->MarkDirty();
            }
        },
        1.f, duration);
}

Tween::Tween TweenAnchoredPosition(Tween::TweenManager& tweens, View& view, Core::Vector2 end, double duration)
{
    return TweenVector(
        tweens, view, end, duration, [](View& v) -> Core::Vector2& { return v.Transform.AnchoredPosition; });
}

Tween::Tween TweenScale(Tween::TweenManager& tweens, View& view, Core::Vector2 end, double duration)
{
    return TweenVector(tweens, view, end, duration, [](View& v) -> Core::Vector2& { return v.Transform.LocalScale; });
}

Tween::Tween TweenSizeDelta(Tween::TweenManager& tweens, View& view, Core::Vector2 end, double duration)
{
    return TweenVector(tweens, view, end, duration, [](View& v) -> Core::Vector2& { return v.Transform.SizeDelta; });
}

// Degrees pass as a plain number with no wrapping at 360, so 10 and 370 are different targets.
Tween::Tween TweenRotation(Tween::TweenManager& tweens, View& view, float degrees, double duration)
{
    return TweenFloat(tweens, view, degrees, duration, [](View& v) -> float& { return v.Transform.Rotation; });
}

Tween::Tween TweenAlpha(Tween::TweenManager& tweens, View& view, float end, double duration)
{
    return TweenFloat(tweens, view, end, duration, [](View& v) -> float& { return v.Alpha; });
}

} // namespace Platform::Ui
