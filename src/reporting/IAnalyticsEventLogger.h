#pragma once

#include <cstdint>
#include <string>

namespace cardroom::reporting {

// Reports a player's action to the analytics service: one event named "UserId " + the player's user id, with
// one parameter named `eventName` holding `value`. Main thread only.
class IAnalyticsEventLogger {
public:
    virtual ~IAnalyticsEventLogger() = default;
    virtual void LogEvent(const std::string& eventName, const std::string& value) = 0;
    virtual void LogEvent(const std::string& eventName, double value) = 0;
    virtual void LogEvent(const std::string& eventName, std::int32_t value) = 0;
    virtual void LogEvent(const std::string& eventName, std::int64_t value) = 0;
};

} // namespace cardroom::reporting
