/*
 * Logs a lost connection when room events stop arriving. The network handler filters by channel
 * and posts a task to the main thread, where RestartTimer replaces the pending timer. The posted
 * tasks hold only weak references to the state, so they do nothing once the checker is gone.
 */
#include "match/ConnectionChecker.h"

#include "log/Lumbermill.h"
#include "engine/runtime/TimerScheduler.h"
#include "net/NetworkService.h"

#include <string>

namespace cardroom::match {

// Touched on the main thread only, except `dispatcher`, which is read-only and thread-safe.
struct ConnectionChecker::State {
    engine::TimerScheduler& timers;
    engine::MainThreadDispatcher& dispatcher;
    bool listening = false;
    engine::Subscription timer;

    void RestartTimer() {
        // A task posted before Dispose may run after it; without this test it would start a timer
        // again.
        if (!listening) {
            return;
        }
        // Each room event starts the full interval anew: events at 0 and 15 seconds lead to the
        // log line at 35.
        timer = timers.After(engine::Seconds(INTERVAL_IN_SECONDS), [this] {
            timer = {};
            log::Lumbermill::LogError("Lost Connection");
        });
    }
};

ConnectionChecker::ConnectionChecker(net::NetworkService& networkService, engine::TimerScheduler& timers,
                                     engine::MainThreadDispatcher& dispatcher)
    : _networkService(networkService), _state(std::make_shared<State>(State{timers, dispatcher})) {
}

ConnectionChecker::~ConnectionChecker() {
    Dispose();
}

void ConnectionChecker::Initialize() {
    // A second call must not subscribe again.
    if (_state->listening) {
        return;
    }
    _state->listening = true;
    std::weak_ptr<State> weak = _state;
    // Taken out here so that the transport thread never has to lock the state.
    auto* dispatcher = &_state->dispatcher;
    _receivedEvents = _networkService.OnReceivedWebSocketEvent(
        [weak, dispatcher](int, const std::string& channel, const std::string&) {
            // Room channels are "room_<id>_client". The user's channels never start the timer, also when
            // the user id happens to contain "room".
            if (channel.rfind("room_", 0) != 0) {
                return;
            }
            dispatcher->Post([weak] {
                if (auto state = weak.lock()) {
                    state->RestartTimer();
                }
            });
        });
}

void ConnectionChecker::Dispose() {
    _receivedEvents.Dispose();
    _state->listening = false;
    _state->timer.Dispose();
}

bool ConnectionChecker::IsTimerPending() const {
    return _state->timer.IsActive();
}

} // namespace cardroom::match
