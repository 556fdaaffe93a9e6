#pragma once

#include "platform/tween/Tween.h"
#include "services/analytics/AnalyticsEvent.h"
#include "variables/TypedVariables.h"

namespace Game::Src::UI {

class MenuManager;

// What the windows of the menu share, built once by the composition root and handed to every
// window factory.
struct WindowContext {
    MenuManager& Menu;
    Platform::Tween::TweenManager& Tweens;
    // Eases of the modal open and close slides (designer curves); null uses an S-shaped ease.
    const Brelk::Variables::AnimationCurveVariable* ModalOpenAnimationCurve = nullptr;
    const Brelk::Variables::AnimationCurveVariable* ModalCloseAnimationCurve = nullptr;
    // Published when a navigation controller pushes a screen; null publishes nothing.
    Analytics::AnalyticsEvent* WindowOpenAnalyticsEvent = nullptr;
};

} // namespace Game::Src::UI
