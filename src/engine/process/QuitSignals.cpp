/*
 * Keeps a process-wide flag that the signal handler sets and other code polls.
 */
#include "engine/process/QuitSignals.h"

#include <atomic>
#include <csignal>

namespace cardroom::engine {

namespace {

std::atomic<bool> g_received{false};
std::atomic<bool> g_installed{false};

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

// A handler may interrupt code at any point, so it does nothing beyond a lock-free store.
extern "C" void OnQuitSignal(int) {
    g_received.store(true);
}

} // namespace

void QuitSignals::Install() {
    if (g_installed.exchange(true)) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // sa_flags stays zero, without SA_RESTART, so a signal can make a blocking system call return
    // early with EINTR.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignals::Received() {
    return g_received.load();
}

void QuitSignals::Raise() {
    g_received.store(true);
}

void QuitSignals::ResetForTesting() {
    g_received.store(false);
}

} // namespace cardroom::engine
