/*
 * Keeps one process-wide registration record, which Start fills and Current exposes by reference.
 * Before Start it holds the struct's defaults, with initialised false.
 */
#include "reporting/PushNotifications.h"

#include "engine/log/Log.h"

namespace cardroom::reporting {

namespace {
PushNotifications::Registration registration;
}

void PushNotifications::Start(const std::string& applicationId) {
    // Built aside and assigned whole, so a second Start replaces the earlier record and leaves
    // none of its settings behind. A reference obtained from Current then shows the new values.
    Registration next;
    next.logLevel = LogLevel::Verbose;
    next.visualLogLevel = LogLevel::None;
    next.applicationId = applicationId;
    // Opening a notification does nothing in the game.
    next.hasOpenedHandler = true;
    next.settings["kOSSettingsAutoPrompt"] = false;
    next.settings["kOSSettingsInAppLaunchURL"] = false;
    next.initialised = true;
    next.inFocusDisplay = InFocusDisplay::Notification;
    registration = next;
    engine::Log::Debug(std::string("Push notifications: registered (application id ") +
                       (applicationId.empty() ? "<empty>" : "<set>") + ").");
}

const PushNotifications::Registration& PushNotifications::Current() {
    return registration;
}

} // namespace cardroom::reporting
