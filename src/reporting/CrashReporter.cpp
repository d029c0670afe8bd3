/*
 * Runs a dependency check and turns its answer into a process-wide started flag and a log line.
 * Start hands the check a continuation; Available sets the flag, and another status is logged by
 * the name StatusName gives it. Nothing sets the flag back to false, so a later failed check does
 * not undo an earlier success.
 */
#include "reporting/CrashReporter.h"

#include <atomic>

#include "engine/log/Log.h"

namespace cardroom::reporting {

namespace {
// Atomic because the continuation may write it on one thread while IsStarted reads it on another.
std::atomic<bool> started{false};
}

const char* CrashReporter::StatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value outside the enum, such as a cast of 6.
    return "Unknown";
}

void CrashReporter::Start(DependencyCheck check) {
    if (!check) {
        check = [](std::function<void(DependencyStatus)> onChecked) {
            onChecked(DependencyStatus::Available);
        };
    }
    // The continuation may run on a thread of the platform's choosing: it only logs and sets a flag.
    check([](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            started = true;
            engine::Log::Debug("Crash reporter: default application instance ready.");
        } else {
            engine::Log::Error(std::string("Could not resolve all crash reporter dependencies: ") +
                               StatusName(status));
        }
    });
}

bool CrashReporter::IsStarted() {
    return started;
}

} // namespace cardroom::reporting
