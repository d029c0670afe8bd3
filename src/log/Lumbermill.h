#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cardroom::log {

// A text argument of the log front that may be absent: a null pointer or an empty optional is written as "".
class LogText {
public:
    LogText(const char* text) : _text(text ? std::string_view(text) : std::string_view()) {}
    LogText(std::string_view text) : _text(text) {}
    LogText(const std::string& text) : _text(text) {}
    LogText(const std::optional<std::string>& text)
        : _text(text ? std::string_view(*text) : std::string_view()) {}
    std::string_view View() const { return _text; }

private:
    std::string_view _text;
};

// The client's log front: network traffic and notices go to the engine log, with the console's colour
// mark-up. Traffic lines are written only while Enabled() is true; Log, LogError and LogRequestFail always
// reach the engine log (which drops them when the engine logger is switched off). Every line is masked before
// it is written: registered secrets and the values of token keys never appear. A traffic line shows at most
// MaxTrafficText characters of its frame or body (a server may send megabytes). All operations are
// thread-safe.
class Lumbermill {
public:
    static constexpr std::string_view PrefsLogsEnabledKey = "Lumbermill/LogsEnabled";
    static constexpr std::size_t MaxTrafficText = 2048;

    // `text` masked, then cut to at most `limit` characters (never inside a UTF-8 sequence) with the count of
    // what was left out. Masking comes first so that a cut cannot leave half a secret in the clear.
    static std::string Excerpt(std::string_view text, std::size_t limit = MaxTrafficText);

    // True in a debug build or when running in the editor (--editor); evaluated on every call. Both come from
    // the application's options (app::ApplicationOptions), which the program sets from its build type and
    // command line: the log front itself does not look at how it was compiled. False until they are set.
    static bool Enabled();
    static void SetRunningInEditor(bool inEditor);
    static void SetDebugBuild(bool isDebugBuild);

    // A value that must never appear in a log line (session token, provider access tokens, socket auth
    // token).
    static void RegisterSecret(std::string value);
    static void ForgetSecret(const std::string& value);

    static void LogRequestSend(LogText api);
    static void LogRequestSuccess(LogText api, LogText response);
    static void LogRequestFail(LogText api, int statusCode, LogText errorMessage);
    static void LogSocketMessageReceived(LogText message);
    static void LogSocketMessageSent(LogText message);
    static void LogWebsocketInvalidMessage(LogText websocketMessage);
    static void Log(LogText message);
    static void LogError(LogText message);
};

} // namespace cardroom::log
