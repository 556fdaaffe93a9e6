#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/IToggle.h"

namespace Platform::Ui {

// A button with an on/off state that a click flips.
class Toggle : public Button, public IToggle {
public:
    explicit Toggle(std::string name = "Toggle");

    bool IsOn() const override { return _isOn; }
    void SetIsOn(bool on) override;
    // Every change, the user's and SetIsOn's.
    Rx::Observable<bool> ValueChanged() { return _changed.AsObservable(); }
    Rx::Observable<bool> OnValueChanged() override { return ValueChanged(); }

protected:
    void Clicked() override;

private:
    Rx::Subject<bool> _changed;
    bool _isOn = false;
};

} // namespace Platform::Ui
