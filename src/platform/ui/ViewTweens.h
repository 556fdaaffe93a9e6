#pragma once

#include "platform/tween/Tween.h"
#include "platform/ui/View.h"

namespace Platform::Ui {

// Tweens of view fields. Each step marks the view dirty; a view deleted mid-tween is left alone.
Tween::Tween TweenAnchors(
    Tween::TweenManager& tweens, View& view, Core::Vector2 anchorMin, Core::Vector2 anchorMax, double duration);
Tween::Tween TweenAnchoredPosition(Tween::TweenManager& tweens, View& view, Core::Vector2 end, double duration);
Tween::Tween TweenScale(Tween::TweenManager& tweens, View& view, Core::Vector2 end, double duration);
Tween::Tween TweenRotation(Tween::TweenManager& tweens, View& view, float degrees, double duration);
Tween::Tween TweenAlpha(Tween::TweenManager& tweens, View& view, float end, double duration);
Tween::Tween TweenSizeDelta(Tween::TweenManager& tweens, View& view, Core::Vector2 end, double duration);

} // namespace Platform::Ui
