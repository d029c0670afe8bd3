#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"

#include <atomic>

namespace cardroom::engine {

enum class QuitReason { WindowClosed, Signal, Requested };

// The application's pause and quit notices. Backends feed them (NotifyPause when the window is minimised or
// loses focus and when it comes back, NotifyQuit when it is closed) from their event step, on the main
// thread; the game observes OnPause and OnQuit. Main thread only, except QuitRequested.
class ApplicationEvents {
public:
    // The program's instance. Tests that need isolation make their own.
    static ApplicationEvents& Main();

    // `paused` true: the application went to the background (minimised, focus lost); false: it is back.
    // Repeated notices of the same state (minimised after losing focus) are one pause.
    void NotifyPause(bool paused);
    // The first quit notice is delivered; later ones only keep the flag set.
    void NotifyQuit(QuitReason reason = QuitReason::WindowClosed);
    // Turns a received SIGINT or SIGTERM into a quit notice (backends call it in their event step).
    void PollQuitSignal();

    bool IsPaused() const { return _paused.Value(); }
    // True once a quit notice was given or a quit signal arrived. Any thread.
    bool QuitRequested() const;

    // Changes of the pause state only (no current value on subscribe).
    Observable<bool> OnPause() const { return _paused.AsObservable().Skip(1); }
    Observable<QuitReason> OnQuit() const { return _quit.AsObservable(); }

private:
    ReactiveProperty<bool> _paused{false};
    Subject<QuitReason> _quit;
    std::atomic<bool> _quitNotified{false};
};

} // namespace cardroom::engine
