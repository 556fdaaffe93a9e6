/*
 * Delays a hint with one timer and records in a shared variable that it must not come again.
 */
#include "palettes/ui/controls/HintSchedule.h"

#include "platform/rx/Operators.h"

namespace Game::Src::Palettes::UI {

HintSchedule::HintSchedule(Dependencies dependencies)
    : _d(std::move(dependencies))
{
}

void HintSchedule::Arm()
{
    // With WorksBeforeHint at 1, one saved work is refused and two start the timer.
    if (_d.WasDisplayed.CurrentValue() || _d.SavedWorks() < _d.WorksBeforeHint + 1)
        return;
    _timer = Platform::Rx::Timer(_d.Frames, _d.DelaySeconds).Subscribe([this](const std::int64_t&) {
        _shown = true;
        _d.WasDisplayed.SetCurrentValue(true);
        if (_d.Show)
            _d.Show();
    });
}

void HintSchedule::Cancel()
{
    _timer.Dispose();
    _d.WasDisplayed.SetCurrentValue(true);
    // The exchange clears the flag before Hide runs, so a second Cancel does not hide again.
    if (std::exchange(_shown, false) && _d.Hide)
        _d.Hide();
}

} // namespace Game::Src::Palettes::UI
