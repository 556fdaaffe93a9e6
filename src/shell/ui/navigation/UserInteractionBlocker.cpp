/*
 * Catches raycasts over its whole parent until the summed frame time reaches BlockSeconds.
 */
#include "shell/ui/navigation/UserInteractionBlocker.h"

namespace Game::Src::UI {

UserInteractionBlocker::UserInteractionBlocker()
    : View("UserInteractionBlocker")
{
    Transform.Stretch();
    RaycastTarget = true;
}

void UserInteractionBlocker::Update(double deltaSeconds)
{
    _elapsed += deltaSeconds;
    // The margin absorbs rounding in the sum.
    if (_elapsed + 1e-9 >= BlockSeconds)
        Destroy();
}

} // namespace Game::Src::UI
