#pragma once

#include <filesystem>
#include <string_view>

namespace cardroom::engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogOptions {
    LogLevel minimumLevel = LogLevel::Debug;
    bool console = true;
    // A rotating file in this folder (empty: no file).
    std::filesystem::path fileDirectory;
    std::string_view fileName = "cardroom.log";
};

// The engine log: console (terminal colours when it is a terminal) and a rotating file. Thread-safe.
class Log {
public:
    static void Configure(const LogOptions& options);

    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    static void Flush();
};

} // namespace cardroom::engine
