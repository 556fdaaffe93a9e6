#pragma once

#include "platform/core/AppLifecycle.h"
#include "platform/rx/Subject.h"

namespace Platform::Input {

// Reads the window system's events once per frame and turns them into the app's signals:
// quit requests and focus/background changes go to the lifecycle; Escape and the Android back
// key become the hardware back button. Main thread only.
class EventPump {
public:
    explicit EventPump(Core::AppLifecycle& lifecycle) : _lifecycle(lifecycle) {}
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    void Poll();

    Rx::Observable<Rx::Unit> BackButton() const { return _backButton.AsObservable(); }

private:
    Core::AppLifecycle& _lifecycle;
    Rx::Subject<Rx::Unit> _backButton;
};

} // namespace Platform::Input
