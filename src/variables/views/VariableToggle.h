#pragma once

#include "platform/rx/Subscription.h"
#include "platform/ui/IToggle.h"
#include "variables/TypedVariables.h"

namespace Brelk::Variables::Views {

// Two-way binding of a UI toggle and a bool variable, for the component's lifetime.
class VariableToggle {
public:
    VariableToggle(BoolVariable& isOn, Platform::Ui::IToggle& toggle);

    // Every value of IsOn (the current one first) sets the toggle; every toggle change sets IsOn.
    void Start();

    BoolVariable& IsOn;

private:
    Platform::Ui::IToggle& _toggle;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Brelk::Variables::Views
