/*
 * Compares the screen's shape or physical size with a configured threshold. A value equal to the
 * threshold counts as at most, not as bigger.
 */
#include "shell/ui/adaptation/Conditions.h"

#include <cmath>

namespace Game::Src::UI {

bool ScreenAspectRatioCondition::ValidateInternal(const Platform::Ui::View*)
{
    // An unknown height fails in both directions, not just for Bigger.
    if (_screen.Height <= 0)
        return false;
    const float ratio = static_cast<float>(_screen.Width) / static_cast<float>(_screen.Height);
    return _checkForBigger ? ratio > _aspectRatio : ratio <= _aspectRatio;
}

} // namespace Game::Src::UI

namespace Game::Src::UI::Adaptation::Conditions {

bool ScreenPhysicalSizeCondition::ValidateInternal(const Platform::Ui::View*)
{
    if (_screen.Dpi <= 0)
        return false;
    const double width = _screen.Width, height = _screen.Height;
    // Pythagoras in pixels, then dots per inch: 1536 x 2048 at 320 dpi is 2560 / 320 = 8 inches.
    const double inches = std::sqrt(width * width + height * height) / _screen.Dpi;
    return _checkForBigger ? inches > _inchSize : inches <= _inchSize;
}

} // namespace Game::Src::UI::Adaptation::Conditions
