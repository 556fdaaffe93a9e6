#pragma once

#include "platform/rx/Subscription.h"
#include "platform/ui/IVisibility.h"
#include "variables/Reference.h"

namespace Brelk::Variables::Views {

// Shows its object while IsActive differs from HideOnToggle, hides it otherwise.
class VisibilityToggle {
public:
    VisibilityToggle(BoolReference isActive, bool hideOnToggle, Platform::Ui::IVisibility& target);
    VisibilityToggle(const VisibilityToggle&) = delete;
    VisibilityToggle& operator=(const VisibilityToggle&) = delete;

    BoolReference IsActive;
    bool HideOnToggle;

private:
    Platform::Ui::IVisibility& _target;
    Platform::Rx::Subscription _subscription;
};

} // namespace Brelk::Variables::Views
