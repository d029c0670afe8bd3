#pragma once

#include <map>
#include <string>

namespace cardroom::reporting {

// The push-notification registration. The desktop build has no push service: the registration records what
// it would hand the service (log levels, the application id, the launch settings, the in-front display) and
// logs it, the application id masked.
class PushNotifications {
public:
    enum class LogLevel { None, Verbose };
    enum class InFocusDisplay { None, InAppAlert, Notification };

    struct Registration {
        LogLevel logLevel = LogLevel::None;
        LogLevel visualLogLevel = LogLevel::None;
        std::string applicationId;
        bool hasOpenedHandler = false;
        std::map<std::string, bool> settings;
        bool initialised = false;
        InFocusDisplay inFocusDisplay = InFocusDisplay::InAppAlert;
    };

    static void Start(const std::string& applicationId);
    static const Registration& Current();
};

} // namespace cardroom::reporting
