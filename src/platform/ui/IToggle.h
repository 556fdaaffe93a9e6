#pragma once

#include "platform/rx/Observable.h"

namespace Platform::Ui {

// An on/off control.
class IToggle {
public:
    virtual ~IToggle() = default;
    virtual bool IsOn() const = 0;
    // Sets the state; publishes on OnValueChanged only when it changes.
    virtual void SetIsOn(bool on) = 0;
    // Every change of the state, the user's and SetIsOn's.
    virtual Rx::Observable<bool> OnValueChanged() = 0;
};

} // namespace Platform::Ui
