/*
 * Triggers saves from a frame timer, from loss of focus and from quit; the persistors are raw
 * pointers and the frame scheduler a reference, so they must outlive the watcher.
 */
#include "variables/persistance/SaveDataWatcher.h"

namespace Brelk::Variables::Persistance {

SaveDataWatcher::SaveDataWatcher(std::vector<VariablePersistor*> persistors, Platform::Rx::IFrameScheduler& frames,
    Platform::Rx::Observable<bool> focusChanges, Platform::Rx::Observable<Platform::Rx::Unit> quit,
    double autosaveInterval)
    : _persistors(std::move(persistors))
    , _frames(frames)
    , _autosaveInterval(autosaveInterval)
    , _nextSaveTime(frames.Time() + autosaveInterval)
{
    _subscriptions += _frames.EveryUpdate([this] { OnFrame(); });
    _subscriptions += focusChanges.Subscribe([this](const bool& focused) {
        if (!focused)
            Save();
    });
    _subscriptions += quit.Subscribe([this](const Platform::Rx::Unit&) { Save(); });
}

void SaveDataWatcher::OnFrame()
{
    // Only timed saves move the due time; a save on focus loss or quit does not. With an interval
    // of 30 and a start at 0, a frame at 31.5 saves and sets the next to 61.5.
    if (_frames.Time() < _nextSaveTime)
        return;
    // The next save is one interval after this one, however late this frame came.
    _nextSaveTime = _frames.Time() + _autosaveInterval;
    Save();
}

void SaveDataWatcher::Save()
{
    for (auto* persistor : _persistors)
        persistor->Save();
}

} // namespace Brelk::Variables::Persistance
