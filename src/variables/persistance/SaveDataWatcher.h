#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "variables/persistance/VariablePersistor.h"

#include <vector>

namespace Brelk::Variables::Persistance {

// Saves every persistor every `autosaveInterval` seconds of frame time, when the app loses
// focus and when it quits. The composition root creates exactly one.
class SaveDataWatcher {
public:
    static constexpr double DefaultAutosaveInterval = 30.0;

    // `focusChanges` publishes true on focus gain and false on loss; `quit` fires once at exit.
    SaveDataWatcher(std::vector<VariablePersistor*> persistors, Platform::Rx::IFrameScheduler& frames,
        Platform::Rx::Observable<bool> focusChanges, Platform::Rx::Observable<Platform::Rx::Unit> quit,
        double autosaveInterval = DefaultAutosaveInterval);
    SaveDataWatcher(const SaveDataWatcher&) = delete;
    SaveDataWatcher& operator=(const SaveDataWatcher&) = delete;

    // Saves every persistor in order.
    void Save();

private:
    void OnFrame();

    std::vector<VariablePersistor*> _persistors;
    Platform::Rx::IFrameScheduler& _frames;
    double _autosaveInterval;
    double _nextSaveTime;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Brelk::Variables::Persistance
