#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace Platform::Ui {

Toggle::Toggle(std::string name)
    : Button(std::move(name))
{
}

Toggle::~Toggle()
{
    if (_group)
        _group->Remove(*this);
}

void Toggle::SetIsOn(bool on)
{
    if (_isOn == on)
        return;
    _isOn = on;
    MarkDirty();
    // The others go off first, so listeners see at most one toggle on.
    if (on && _group)
        _group->TurnedOn(*this);
    _changed.OnNext(on);
}

void Toggle::Clicked()
{
    if (_isOn && _group && !_group->AllowSwitchOff)
        return;
    SetIsOn(!_isOn);
}

} // namespace Platform::Ui
