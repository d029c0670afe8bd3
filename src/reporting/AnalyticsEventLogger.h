#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "reporting/IAnalyticsEventLogger.h"

namespace cardroom::reporting {

// The analytics logger of the run. There is no analytics service on the desktop, so each event is written
// to the log (at debug level unless the debug level is on) and kept in a short history that tests and the
// developer mode can read.
class AnalyticsEventLogger final : public IAnalyticsEventLogger {
public:
    using Value = std::variant<std::string, double, std::int32_t, std::int64_t>;
    struct Event {
        std::string name;      // "UserId " + the user id
        std::string parameter; // the action
        Value value;
    };

    // `userId` reads the player's current user id ("" before sign-in).
    explicit AnalyticsEventLogger(std::function<std::string()> userId);

    void LogEvent(const std::string& eventName, const std::string& value) override;
    void LogEvent(const std::string& eventName, double value) override;
    void LogEvent(const std::string& eventName, std::int32_t value) override;
    void LogEvent(const std::string& eventName, std::int64_t value) override;

    // The service's own verbosity: in a debug build every event is logged at info level.
    static void SetDebugLogging(bool enabled);
    const std::vector<Event>& History() const { return _history; }

private:
    void Send(const std::string& eventName, Value value);

    std::function<std::string()> _userId;
    std::vector<Event> _history;
};

} // namespace cardroom::reporting
