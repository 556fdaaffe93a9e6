#include "platform/ui/Toggle.h"

namespace Platform::Ui {

Toggle::Toggle(std::string name)
    : Button(std::move(name))
{
}

void Toggle::SetIsOn(bool on)
{
    if (_isOn == on)
        return;
    _isOn = on;
    MarkDirty();
    _changed.OnNext(on);
}

void Toggle::Clicked()
{
    SetIsOn(!_isOn);
}

} // namespace Platform::Ui
