#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

namespace Platform::Core {

// Focus, background and quit signals of the app. The platform layer raises them (window focus
// events, the app sent to the background or back, the quit request); components subscribe.
// Raising the state the app is already in publishes nothing. Main thread only.
class AppLifecycle {
public:
    // true: focus gained; false: focus lost.
    Rx::Observable<bool> FocusChanged() const { return _focus.AsObservable(); }
    // true: sent to the background (paused); false: back in the foreground (resumed).
    Rx::Observable<bool> PauseChanged() const { return _pause.AsObservable(); }
    // Once, when the app is about to quit; completes afterwards.
    Rx::Observable<Rx::Unit> Quitting() const { return _quit.AsObservable(); }

    Rx::Observable<Rx::Unit> FocusGained() const { return When(_focus, true); }
    Rx::Observable<Rx::Unit> FocusLost() const { return When(_focus, false); }
    Rx::Observable<Rx::Unit> Paused() const { return When(_pause, true); }
    Rx::Observable<Rx::Unit> Resumed() const { return When(_pause, false); }

    bool HasFocus() const { return _hasFocus; }
    bool IsPaused() const { return _isPaused; }
    bool IsQuitting() const { return _isQuitting; }

    void SetFocus(bool hasFocus)
    {
        if (hasFocus == _hasFocus)
            return;
        _hasFocus = hasFocus;
        _focus.OnNext(hasFocus);
    }
    void SetPaused(bool paused)
    {
        if (paused == _isPaused)
            return;
        _isPaused = paused;
        _pause.OnNext(paused);
    }
    void Quit()
    {
        if (_isQuitting)
            return;
        _isQuitting = true;
        _quit.OnNext(Rx::Unit {});
        _quit.OnCompleted();
    }

private:
    static Rx::Observable<Rx::Unit> When(const Rx::Subject<bool>& subject, bool wanted)
    {
        auto source = subject.AsObservable();
        return Rx::Observable<Rx::Unit>([source, wanted](Rx::Observer<Rx::Unit> observer) {
            return source.Subscribe([observer, wanted](bool value) {
                if (value == wanted)
                    observer.Next(Rx::Unit {});
            });
        });
    }

    Rx::Subject<bool> _focus;
    Rx::Subject<bool> _pause;
    Rx::Subject<Rx::Unit> _quit;
    bool _hasFocus = true;
    bool _isPaused = false;
    bool _isQuitting = false;
};

} // namespace Platform::Core
