/*
 * Applies a bool reference to an object's visibility from construction on.
 */
#include "variables/views/VisibilityToggle.h"

namespace Brelk::Variables::Views {

VisibilityToggle::VisibilityToggle(BoolReference isActive, bool hideOnToggle, Platform::Ui::IVisibility& target)
    : IsActive(std::move(isActive))
    , HideOnToggle(hideOnToggle)
    , _target(target)
{
    // HideOnToggle inverts the flag: when both are true, the object is hidden.
    _subscription = IsActive.Subscribe([this](const bool& active) { _target.SetActive(active != HideOnToggle); });
}

} // namespace Brelk::Variables::Views
