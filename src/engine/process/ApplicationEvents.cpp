/*
 * Feeds window notices and quit signals into the pause property and a quit subject that fires at
 * most once.
 */
#include "engine/process/ApplicationEvents.h"

#include "engine/process/QuitSignals.h"

namespace cardroom::engine {

ApplicationEvents& ApplicationEvents::Main() {
    static ApplicationEvents instance;
    return instance;
}

void ApplicationEvents::NotifyPause(bool paused) {
    _paused.SetValue(paused);
}

void ApplicationEvents::NotifyQuit(QuitReason reason) {
    // The flag is set before the observers run, so a NotifyQuit from inside one returns here.
    if (_quitNotified.exchange(true)) {
        return;
    }
    _quit.OnNext(reason);
}

void ApplicationEvents::PollQuitSignal() {
    if (QuitSignals::Received()) {
        NotifyQuit(QuitReason::Signal);
    }
}

bool ApplicationEvents::QuitRequested() const {
    return _quitNotified.load() || QuitSignals::Received();
}

} // namespace cardroom::engine
