#pragma once

#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/MainThreadDispatcher.h"

#include <memory>

namespace cardroom::engine {
class TimerScheduler;
}

namespace cardroom::net {
class NetworkService;
}

namespace cardroom::match {

// Notices a room that has gone quiet during a match: when no event has arrived on a room channel for
// INTERVAL_IN_SECONDS, it writes "Lost Connection" to the log, once per silence. It changes nothing else;
// recovery is driven by the server and by the gameplay controller. One per gameplay scene.
//
// Threads: events are noticed on the transport thread and only posted from there; the timer is started,
// replaced and cancelled on the main thread, in the main loop's timers.
class ConnectionChecker : public engine::IInitializable, public engine::IDisposable {
public:
    static constexpr int INTERVAL_IN_SECONDS = 20;

    ConnectionChecker(net::NetworkService& networkService, engine::TimerScheduler& timers,
                      engine::MainThreadDispatcher& dispatcher = engine::MainThreadDispatcher::Main());
    ~ConnectionChecker() override;
    ConnectionChecker(const ConnectionChecker&) = delete;
    ConnectionChecker& operator=(const ConnectionChecker&) = delete;

    // Starts listening to every received realtime event.
    void Initialize() override;
    // Cancels the pending timer and stops listening; events already posted are dropped.
    void Dispose() override;

    // Whether a timer is pending (a room event came and the silence since is shorter than the interval).
    bool IsTimerPending() const;

private:
    struct State;

    net::NetworkService& _networkService;
    std::shared_ptr<State> _state; // shared with the tasks posted from the transport thread
    engine::Subscription _receivedEvents;
};

} // namespace cardroom::match
