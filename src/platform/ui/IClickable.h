#pragma once

#include "platform/rx/Observable.h"

namespace Platform::Ui {

// Something the user can click: a button.
class IClickable {
public:
    virtual ~IClickable() = default;
    // One value per click.
    virtual Rx::Observable<Rx::Unit> OnClick() = 0;
};

} // namespace Platform::Ui
