/*
 * Carries a wake from Wake to WaitForEvents in a flag under the mutex; several wakes before one
 * wait count as one.
 */
#include "support/match/NoWindowBackend.h"

namespace cardroom::tests {

void NoWindowBackend::WaitForEvents(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    _woken.wait_for(lock, timeout, [this] { return _wakePending; });
    _wakePending = false;
}

void NoWindowBackend::Wake() {
    {
        std::lock_guard lock(_mutex);
        _wakePending = true;
    }
    _woken.notify_one();
}

} // namespace cardroom::tests
