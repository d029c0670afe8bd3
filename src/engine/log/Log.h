#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cardroom::engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogOptions {
    LogLevel minimumLevel = LogLevel::Debug;
    bool console = true;
    // A rotating file in this folder (empty: no file): fileName, then fileName.1 ... fileName.<rotatedFiles>.
    std::filesystem::path fileDirectory;
    std::string_view fileName = "cardroom.log";
    std::size_t fileBytes = 5 * 1024 * 1024;
    std::size_t rotatedFiles = 3;
};

// The engine log: console (terminal colours when it is a terminal) and a rotating file. Thread-safe.
//
// Texts may carry the console's colour mark-up (<color=red>...</color>, <color=#rrggbb>, <b>, <i>): a
// terminal shows it as ANSI colours, a file or a pipe gets the plain text. Every registered secret, and the
// string value of every sensitive JSON key ("jwt", "token", ...), is replaced by "***" before a line reaches
// any sink.
class Log {
public:
    static void Configure(const LogOptions& options);

    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    static void Flush();

    // The developer log: enabled, every line reaches the console, the file and the extra sinks. Disabled (a
    // release build outside the editor), only warnings and errors are written, to the file alone, so that a
    // player's log holds what went wrong and the terminal stays quiet. Enabled by default.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Values that must never appear in a log line (session token, provider access tokens, socket auth token).
    // Values shorter than 4 characters are ignored: masking them would mangle ordinary text.
    static void RegisterSecret(std::string value);
    static void ForgetSecret(const std::string& value);
    // How many secret values every line is checked against.
    static std::size_t SecretCount();
    // JSON keys whose string values are masked wherever they appear in a line ("jwt": "..." becomes "***").
    static void RegisterSecretKey(std::string key);
    // The text as it would be written: secrets and the values of secret keys replaced by "***".
    static std::string Mask(std::string_view text);

    // Extra sinks (tests, an in-game console) receive every line that passes the level and the switch,
    // masked, with its mark-up as written. RemoveSink with the returned id; safe to call from any thread.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static std::uint64_t AddSink(Sink sink);
    static void RemoveSink(std::uint64_t id);

    // Mark-up helpers used by the sinks.
    static std::string StripMarkup(std::string_view text);
    static std::string MarkupToAnsi(std::string_view text);
};

// Captures the engine log for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> Lines() const;
    // True if any captured line contains the text.
    bool Contains(std::string_view text) const;
    void Clear();

private:
    struct State;
    std::shared_ptr<State> _state;
    std::uint64_t _id = 0;
};

} // namespace cardroom::engine
