#pragma once

#include "platform/core/Screen.h"

#include <optional>

namespace Platform::Ui {
class View;
}

namespace Game::Src::UI::Adaptation {

// A test of the device's screen, answered once per run and then shared by every view that uses
// the same condition object (the screen is not expected to change meaningfully during a run).
class UIAdaptorCondition {
public:
    virtual ~UIAdaptorCondition() = default;

    // The first call computes the answer for `target`; later calls, for any view, return it.
    bool Validate(const Platform::Ui::View* target = nullptr)
    {
        if (!_cachedValue)
            _cachedValue = ValidateInternal(target);
        return *_cachedValue;
    }

protected:
    virtual bool ValidateInternal(const Platform::Ui::View* target) = 0;

private:
    std::optional<bool> _cachedValue;
};

// Which way a threshold test goes.
enum class Comparison { AtMost, Bigger };

} // namespace Game::Src::UI::Adaptation
