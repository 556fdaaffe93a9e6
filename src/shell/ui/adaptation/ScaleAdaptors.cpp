/*
 * Sets canvas resolution and drag threshold from the device's screen.
 */
#include "shell/ui/adaptation/ScaleAdaptors.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

#include <cmath>

namespace Game::Src::UI::Adaptation {

void UIScaleTabletAdaptor::Apply(Platform::Ui::Canvas& canvas)
{
    canvas.ReferenceResolution
        = _isTablet.Validate(&canvas) ? Platform::Core::Vector2 { 512, 682 } : Platform::Core::Vector2 { 375, 667 };
}

} // namespace Game::Src::UI::Adaptation

namespace Game::Src::UI {

void EventSystemDragTresholdAdaptor::Start()
{
    // Rounded to the nearest whole pixel: a width of 1080 gives about 31.64, so 32.
    _eventSystem.DragThreshold = static_cast<int>(std::lround(_screen.Width * WidthShare));
}

} // namespace Game::Src::UI
