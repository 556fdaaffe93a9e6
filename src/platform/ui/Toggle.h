#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/IToggle.h"

namespace Platform::Ui {

class ToggleGroup;

// A button with an on/off state that a click flips. In a ToggleGroup, turning it on turns the
// group's others off.
class Toggle : public Button, public IToggle {
public:
    explicit Toggle(std::string name = "Toggle");
    ~Toggle() override;

    bool IsOn() const override { return _isOn; }
    void SetIsOn(bool on) override;
    // Every change, the user's and SetIsOn's.
    Rx::Observable<bool> ValueChanged() { return _changed.AsObservable(); }
    Rx::Observable<bool> OnValueChanged() override { return ValueChanged(); }
    ToggleGroup* Group() const { return _group; }

protected:
    void Clicked() override;

private:
    friend class ToggleGroup;
    Rx::Subject<bool> _changed;
    ToggleGroup* _group = nullptr;
    bool _isOn = false;
};

} // namespace Platform::Ui
