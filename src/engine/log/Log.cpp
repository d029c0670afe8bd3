#include "engine/log/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <vector>

namespace cardroom::engine {

namespace {

std::mutex& LoggerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<spdlog::logger>& Logger() {
    static std::shared_ptr<spdlog::logger> logger;
    return logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

std::shared_ptr<spdlog::logger> Make(const LogOptions& options) {
    std::vector<spdlog::sink_ptr> sinks;
    if (options.console) {
        sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    }
    if (!options.fileDirectory.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.fileDirectory, ec);
        auto path = (options.fileDirectory / std::filesystem::path(std::string(options.fileName))).string();
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, 5 * 1024 * 1024, 3));
        } catch (const spdlog::spdlog_ex&) {
            // A log file that cannot be opened leaves the console sink; the program goes on.
        }
    }
    auto logger = std::make_shared<spdlog::logger>("cardroom", sinks.begin(), sinks.end());
    logger->set_pattern("%H:%M:%S.%e %^%-5l%$ %v");
    logger->set_level(ToSpd(options.minimumLevel));
    logger->flush_on(spdlog::level::warn);
    return logger;
}

} // namespace

void Log::Configure(const LogOptions& options) {
    auto logger = Make(options);
    std::lock_guard lock(LoggerMutex());
    Logger() = std::move(logger);
}

void Log::Write(LogLevel level, std::string_view text) {
    std::shared_ptr<spdlog::logger> logger;
    {
        std::lock_guard lock(LoggerMutex());
        if (!Logger()) {
            Logger() = Make(LogOptions{});
        }
        logger = Logger();
    }
    logger->log(ToSpd(level), "{}", text);
}

void Log::Flush() {
    std::lock_guard lock(LoggerMutex());
    if (Logger()) {
        Logger()->flush();
    }
}

} // namespace cardroom::engine
