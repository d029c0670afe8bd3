#pragma once

#include <functional>
#include <string>

namespace cardroom::reporting {

// The crash reporter's start. The desktop build has no crash-reporting service: the dependency check
// completes at once with status 0 ("Available") and the default application instance is a log line. The
// shape is the service's: a check with a status, then the default instance on success, any other status
// written to the error log by name.
class CrashReporter {
public:
    enum class DependencyStatus {
        Available = 0,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailableUpdating,
        UnavailableOther
    };
    // The platform's check (replaced in tests); the default one answers Available.
    using DependencyCheck = std::function<void(std::function<void(DependencyStatus)> onChecked)>;

    static void Start(DependencyCheck check = {});
    static bool IsStarted();
    static const char* StatusName(DependencyStatus status);
};

} // namespace cardroom::reporting
