/*
 * Links a bool variable and a UI toggle once Start is called.
 */
#include "variables/views/VariableToggle.h"

namespace Brelk::Variables::Views {

VariableToggle::VariableToggle(BoolVariable& isOn, Platform::Ui::IToggle& toggle)
    : IsOn(isOn)
    , _toggle(toggle)
{
}

void VariableToggle::Start()
{
    // Dropping the old subscriptions first lets Start run again without doubling them.
    _subscriptions.Clear();
    _subscriptions += IsOn.Subscribe([this](const bool& on) { _toggle.SetIsOn(on); });
    _subscriptions += _toggle.OnValueChanged().Subscribe([this](const bool& on) { IsOn.SetCurrentValue(on); });
}

} // namespace Brelk::Variables::Views
