/*
 * Writes each analytics event to the log and keeps the most recent ones in memory. The LogEvent
 * overloads differ only in value type and all end in Send, which builds the event, logs it, then
 * stores it.
 */
#include "reporting/AnalyticsEventLogger.h"

#include <atomic>
#include <sstream>

#include "engine/log/Log.h"

namespace cardroom::reporting {

namespace {

// One flag for all loggers, not one per instance.
std::atomic<bool> debugLogging{false};
constexpr std::size_t kHistoryLength = 64;

std::string ToText(const AnalyticsEventLogger::Value& value) {
    return std::visit(
        [](const auto& v) {
            // Default stream precision keeps six significant digits of a double, so 1234567.0 is
            // logged as 1.23457e+06; the stored event keeps the full value.
            std::ostringstream out;
            out << v;
            return out.str();
        },
        value);
}

} // namespace

AnalyticsEventLogger::AnalyticsEventLogger(std::function<std::string()> userId) : _userId(std::move(userId)) {
}

void AnalyticsEventLogger::SetDebugLogging(bool enabled) {
    debugLogging = enabled;
}

void AnalyticsEventLogger::LogEvent(const std::string& eventName, const std::string& value) {
    Send(eventName, value);
}
void AnalyticsEventLogger::LogEvent(const std::string& eventName, double value) {
    Send(eventName, value);
}
void AnalyticsEventLogger::LogEvent(const std::string& eventName, std::int32_t value) {
    Send(eventName, value);
}
void AnalyticsEventLogger::LogEvent(const std::string& eventName, std::int64_t value) {
    Send(eventName, value);
}

void AnalyticsEventLogger::Send(const std::string& eventName, Value value) {
    // The id is asked for at each event, so a later change of user shows; without a callback it
    // stays blank.
    Event event{"UserId " + (_userId ? _userId() : std::string()), eventName, std::move(value)};
    const std::string line =
        "Analytics: " + event.name + " {" + event.parameter + ": " + ToText(event.value) + "}";
    if (debugLogging) {
        engine::Log::Info(line);
    } else {
        engine::Log::Debug(line);
    }
    // Dropping the oldest first caps the history at 64.
    if (_history.size() == kHistoryLength) {
        _history.erase(_history.begin());
    }
    _history.push_back(std::move(event));
}

} // namespace cardroom::reporting
