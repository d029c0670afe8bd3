/*
 * Builds the server's settings from four layers, each overriding the one before: built-in
 * defaults, the settings file, one environment variable for the debug secret, and the command
 * line. The command line is parsed first, because it can name the file and the data directory, but
 * its values are held back in optionals and applied last. Paths that depend on the data directory
 * are filled in after that, and the merged result is then validated as a whole. Failures come back
 * as an exit code and a text instead of an exception.
 */
#include "server/config/ServerSettings.h"

#include <CLI/CLI.hpp>
#include <toml++/toml.h>

#include <cstdlib>
#include <sstream>

#ifndef CARDROOM_SERVER_VERSION
// Stands in when the build does not define the macro, so that --version still has something to
// print.
#define CARDROOM_SERVER_VERSION "0.0.0"
#endif

namespace cardroom::server::config {

namespace {

// What the command line said; unset options leave the file's or the default value.
struct CommandLine {
    std::optional<std::string> host;
    std::optional<std::uint16_t> port;
    std::optional<std::string> portFile;
    std::optional<std::string> dataDirectory;
    std::optional<std::string> databasePath;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> logLevel;
    std::optional<std::string> logDirectory;
    std::optional<std::string> configFile;
    // One option for two settings: it becomes both the shortest and the longest think time, which
    // makes the pause fixed.
    std::optional<std::int64_t> botThinkMs;
    std::optional<std::int64_t> turnTimeoutMs;
    std::optional<std::int64_t> botFillWaitMs;
    std::optional<std::int64_t> pingIntervalMs;
    std::optional<std::int64_t> pingTimeoutMs;
    std::optional<std::int64_t> handshakeTimeoutMs;
    std::optional<unsigned> ioThreads;
    std::optional<std::size_t> maxConnections;
    std::optional<unsigned> maxSocketMessagesPerSecond;
    std::optional<unsigned> maxHttpRequestsPerSecond;
    std::optional<std::int64_t> rateLimitGraceMs;
};

// T is deduced from both parameters, so the option and the setting must have exactly the same
// type. Settings that differ from their option, such as the paths and the optional seed, are
// assigned by hand in ParseSettings.
template <typename T> void Apply(std::optional<T> value, T& target) {
    if (value) {
        target = std::move(*value);
    }
}

void ApplyMs(std::optional<std::int64_t> value, std::chrono::milliseconds& target) {
    if (value) {
        target = std::chrono::milliseconds(*value);
    }
}

// Reads the settings file into `settings`; an error message when it cannot be used.
std::optional<std::string> ApplyFile(const std::filesystem::path& file, ServerSettings& settings) {
    // Keys are applied as they are read, so after an error the settings hold whatever came before
    // the bad key; the caller has to stop there. The range checks below also apply to a value that
    // the command line would have overridden.
    toml::table table;
    try {
        // A file that cannot be opened also ends in the handler below, not only one with bad
        // syntax.
        table = toml::parse_file(file.string());
    } catch (const toml::parse_error& e) {
        std::ostringstream message;
        message << "cannot read the settings file " << file.string() << ": " << e.description() << " (line "
                << e.source().begin.line << ")";
        return message.str();
    }
    // A missing key, or a value that does not convert to the requested type, gives an empty
    // optional and leaves the target as it was. The target is generic because it may be a local
    // string or a setting.
    auto text = [&](const char* key, auto& target) {
        if (auto value = table[key].value<std::string>()) {
            target = *value;
        }
    };
    // No range check here: Validate looks at the durations once the command line has had its say,
    // so a bad value in the file does no harm if an option replaces it.
    auto milliseconds = [&](const char* key, std::chrono::milliseconds& target) {
        if (auto value = table[key].value<std::int64_t>()) {
            target = std::chrono::milliseconds(*value);
        }
    };
    // These go through local strings so that an empty value in the file counts as not set and
    // cannot blank out a path already chosen, above all the data directory.
    std::string dataDirectory, portFile, logDirectory;
    text("host", settings.host);
    if (auto port = table["port"].value<std::int64_t>()) {
        // The check comes before the narrowing, which would wrap silently: 70000 would turn into
        // port 4464. Zero is allowed and asks for a free port.
        if (*port < 0 || *port > 65535) {
            return "the port in " + file.string() + " is out of range";
        }
        settings.port = static_cast<std::uint16_t>(*port);
    }
    text("port_file", portFile);
    text("data_dir", dataDirectory);
    text("db", settings.databasePath);
    text("log_level", settings.logLevel);
    text("log_dir", logDirectory);
    text("debug_secret", settings.debugSecret);
    if (auto seed = table["seed"].value<std::int64_t>()) {
        // TOML integers are signed, so the upper half of the seed range is reached through
        // negative numbers: -1 becomes the largest 64-bit value. The command line takes such seeds
        // directly as unsigned.
        settings.seed = static_cast<std::uint64_t>(*seed);
    }
    if (auto lifetime = table["session_lifetime_s"].value<std::int64_t>()) {
        settings.sessionLifetime = std::chrono::seconds(*lifetime);
    }
    // The pairs hold pointers into the settings, so one loop can check and store all of them. A
    // braced list needs a single element type, which is why the unsigned limits have a loop of
    // their own below.
    for (const auto& [key, target] : {std::pair{"max_outbox_bytes", &settings.maxOutboxBytes},
                                      std::pair{"max_outbox_frames", &settings.maxOutboxFrames},
                                      std::pair{"max_connections", &settings.maxConnections}}) {
        if (auto value = table[key].value<std::int64_t>()) {
            // A negative number must be stopped before the cast to an unsigned size, where -1
            // would become an enormous limit.
            if (*value <= 0) {
                return std::string(key) + " in " + file.string() + " must be positive";
            }
            *target = static_cast<std::size_t>(*value);
        }
    }
    for (const auto& [key, target] :
         {std::pair{"max_socket_messages_per_second", &settings.maxSocketMessagesPerSecond},
          std::pair{"max_http_requests_per_second", &settings.maxHttpRequestsPerSecond}}) {
        if (auto value = table[key].value<std::int64_t>()) {
            // The same bounds as the command line's range check, repeated because CLI11 only
            // checks what arrives as an argument.
            if (*value <= 0 || *value > 1'000'000) {
                return std::string(key) + " in " + file.string() + " must be between 1 and 1000000";
            }
            *target = static_cast<unsigned>(*value);
        }
    }
    if (auto threads = table["io_threads"].value<std::int64_t>()) {
        if (*threads < 0 || *threads > 1024) {
            return "io_threads in " + file.string() + " must be between 0 (one per core, at most 4) and 1024";
        }
        settings.ioThreads = static_cast<unsigned>(*threads);
    }
    milliseconds("ping_interval_ms", settings.pingInterval);
    milliseconds("ping_timeout_ms", settings.pingTimeout);
    milliseconds("handshake_timeout_ms", settings.handshakeTimeout);
    milliseconds("bot_think_min_ms", settings.botThinkMin);
    milliseconds("bot_think_max_ms", settings.botThinkMax);
    milliseconds("turn_timeout_ms", settings.turnTimeout);
    milliseconds("bot_fill_wait_ms", settings.botFillWait);
    milliseconds("rate_limit_grace_ms", settings.rateLimitGrace);
    if (!dataDirectory.empty()) {
        settings.dataDirectory = dataDirectory;
    }
    if (!portFile.empty()) {
        settings.portFile = portFile;
    }
    if (!logDirectory.empty()) {
        settings.logDirectory = logDirectory;
    }
    return std::nullopt;
}

// Expects the fully merged settings, and returns the first problem found or nothing. It covers
// rules that neither source checks on its own, including those that relate two values, such as the
// think times.
std::optional<std::string> Validate(const ServerSettings& s) {
    if (s.logLevel != "debug" && s.logLevel != "info" && s.logLevel != "warning" && s.logLevel != "error") {
        return "the log level must be debug, info, warning or error";
    }
    for (const auto& [name, value] :
         {std::pair{"ping interval", s.pingInterval}, std::pair{"ping timeout", s.pingTimeout},
          std::pair{"handshake timeout", s.handshakeTimeout}, std::pair{"turn timeout", s.turnTimeout},
          std::pair{"rate limit grace", s.rateLimitGrace}}) {
        if (value.count() <= 0) {
            return std::string("the ") + name + " must be positive";
        }
    }
    // Zero is valid for all three, unlike the timeouts above, and equal think times are valid too:
    // a fixed think time of 700 sets both ends to 700.
    if (s.botThinkMin.count() < 0 || s.botThinkMax < s.botThinkMin || s.botFillWait.count() < 0) {
        return "the bot times must not be negative, and the shortest think time not above the longest";
    }
    if (s.sessionLifetime.count() <= 0) {
        return "the session lifetime must be positive";
    }
    // An empty secret passes, since it means none was configured; one of 15 characters is refused.
    if (!s.debugSecret.empty() && s.debugSecret.size() < 16) {
        return "the debug secret must have at least 16 characters";
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path DefaultDataDirectory() {
    // A variable that is set but empty is treated like an unset one; otherwise the path would
    // become relative to the working directory. With /data it gives /data/cardroom/server.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "cardroom" / "server";
    }
    const char* home = std::getenv("HOME");
    // Without HOME the directory ends up below the current working directory.
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "cardroom" / "server";
}

SettingsParse ParseSettings(int argc, const char* const* argv) {
    // The program name is copied along with the rest, because the other overload expects it as the
    // first element and drops it.
    std::vector<std::string> arguments(argv, argv + argc);
    return ParseSettings(arguments);
}

SettingsParse ParseSettings(const std::vector<std::string>& arguments) {
    SettingsParse result;
    CommandLine line;
    CLI::App app("cardroom-server: the local game server (HTTPS and realtime channel on one TLS port)",
                 "cardroom-server");
    app.set_version_flag("--version", std::string("cardroom-server ") + CARDROOM_SERVER_VERSION);
    app.add_option("--host", line.host, "address to listen on (default 127.0.0.1)");
    app.add_option("--port", line.port, "TLS port (default 8443; 0 picks a free one)");
    app.add_option("--port-file", line.portFile, "write the bound port to this file once listening");
    app.add_option(
        "--data-dir", line.dataDirectory,
        "data directory (default $XDG_DATA_HOME/cardroom/server): certificates, secrets, database");
    app.add_option("--db", line.databasePath,
                   "database file (default <data dir>/cardroom.db; :memory: for tests)");
    app.add_option("--seed", line.seed,
                   "fixed random seed for shuffles and bots (tests only: makes every deal predictable)");
    app.add_option("--log-level", line.logLevel, "debug, info, warning or error (default info)");
    app.add_option("--log-dir", line.logDirectory,
                   "folder of the rotating log file cardroom-server.log (default <data dir>)");
    app.add_option("--config", line.configFile,
                   "settings file (default <data dir>/server.toml when it exists)");
    app.add_option("--bot-think-ms", line.botThinkMs, "how long a bot thinks before its move (fixed)");
    app.add_option("--turn-timeout-ms", line.turnTimeoutMs, "time a player has for a move (default 15000)");
    app.add_option("--bot-fill-wait-ms", line.botFillWaitMs, "wait for people before bots fill a table");
    app.add_option("--ping-interval-ms", line.pingIntervalMs, "realtime ping interval (default 8000)");
    app.add_option("--ping-timeout-ms", line.pingTimeoutMs,
                   "close a silent socket after this (default 20000)");
    app.add_option("--handshake-timeout-ms", line.handshakeTimeoutMs,
                   "realtime handshake limit (default 10000)");
    // An out-of-range value fails during parsing and is reported like any other usage error. The
    // duration options have no check here and wait for Validate.
    app.add_option("--io-threads", line.ioThreads,
                   "threads for the sockets and TLS (default 0: one per core, at most 4)")
        ->check(CLI::Range(0u, 1024u));
    app.add_option("--max-connections", line.maxConnections, "sockets open at once (default 16384)")
        ->check(CLI::PositiveNumber);
    app.add_option("--max-socket-messages-per-second", line.maxSocketMessagesPerSecond,
                   "messages one socket may send a second before it is slowed, then closed (default 100)")
        ->check(CLI::Range(1u, 1'000'000u));
    app.add_option("--max-http-requests-per-second", line.maxHttpRequestsPerSecond,
                   "requests one HTTPS connection may send a second before it is slowed, then closed "
                   "(default 50)")
        ->check(CLI::Range(1u, 1'000'000u));
    app.add_option("--rate-limit-grace-ms", line.rateLimitGraceMs,
                   "how long a peer above its rate limit is slowed before it is closed (default 5000)");

    // CLI11 takes a vector of arguments in reverse order, last one first. After reversing, the
    // program name is at the back, where it must be removed or it would be parsed as an argument.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    if (!reversed.empty()) {
        reversed.pop_back(); // the program name
    }
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        // Help and version requests also arrive as exceptions, but with code 0. Their text is in
        // the first stream, that of real errors in the second, and the code decides which one is
        // returned.
        const int code = app.exit(e, out, err);
        result.exitCode = code;
        result.output = code == 0 ? out.str() : err.str();
        return result;
    }

    ServerSettings& settings = result.settings;
    // Needed this early because the default settings file lives in the data directory. A data_dir
    // inside that file moves the database and logs, but not the place where the file itself is
    // looked for.
    settings.dataDirectory =
        line.dataDirectory ? std::filesystem::path(*line.dataDirectory) : DefaultDataDirectory();
    const std::filesystem::path configFile =
        line.configFile ? std::filesystem::path(*line.configFile) : settings.dataDirectory / "server.toml";
    std::error_code ec;
    // A file named on the command line is always read, so a missing one is an error, while a
    // missing default file is simply skipped. The error_code overload keeps a failed lookup from
    // throwing; it then counts as not existing.
    if (line.configFile || std::filesystem::exists(configFile, ec)) {
        if (auto error = ApplyFile(configFile, settings)) {
            result.exitCode = 2;
            result.output = "cardroom-server: " + *error + "\n";
            return result;
        }
    }
    // Overrides the file's debug_secret, and no command line option follows to override it in
    // turn. An empty variable leaves the file's value alone.
    if (const char* secret = std::getenv("CARDROOM_SERVER_DEBUG_SECRET");
        secret != nullptr && *secret != '\0') {
        settings.debugSecret = secret;
    }
    Apply(line.host, settings.host);
    Apply(line.port, settings.port);
    if (line.portFile) {
        settings.portFile = *line.portFile;
    }
    // Assigned a second time because the file may have replaced it. With --data-dir /a and
    // data_dir = "/b" in /a/server.toml, the result is /a.
    if (line.dataDirectory) {
        settings.dataDirectory = *line.dataDirectory;
    }
    Apply(line.databasePath, settings.databasePath);
    if (line.seed) {
        settings.seed = line.seed;
    }
    Apply(line.logLevel, settings.logLevel);
    if (line.logDirectory) {
        settings.logDirectory = *line.logDirectory;
    }
    // Both ends get the same value, so the option also replaces a range given in the file; setting
    // only one could leave the shortest time above the longest.
    ApplyMs(line.botThinkMs, settings.botThinkMin);
    ApplyMs(line.botThinkMs, settings.botThinkMax);
    ApplyMs(line.turnTimeoutMs, settings.turnTimeout);
    ApplyMs(line.botFillWaitMs, settings.botFillWait);
    ApplyMs(line.pingIntervalMs, settings.pingInterval);
    ApplyMs(line.pingTimeoutMs, settings.pingTimeout);
    ApplyMs(line.handshakeTimeoutMs, settings.handshakeTimeout);
    Apply(line.ioThreads, settings.ioThreads);
    Apply(line.maxConnections, settings.maxConnections);
    Apply(line.maxSocketMessagesPerSecond, settings.maxSocketMessagesPerSecond);
    Apply(line.maxHttpRequestsPerSecond, settings.maxHttpRequestsPerSecond);
    ApplyMs(line.rateLimitGraceMs, settings.rateLimitGrace);
    // Must come after the last change to the data directory, or the database would land in a
    // directory that was since overridden. The log directory below depends on the same order.
    if (settings.databasePath.empty()) {
        settings.databasePath = (settings.dataDirectory / "cardroom.db").string();
    }
    if (settings.logDirectory.empty()) {
        settings.logDirectory = settings.dataDirectory;
    }
    // The settings stay filled in even when this fails, so callers have to look at the exit code
    // before using them.
    if (auto error = Validate(settings)) {
        result.exitCode = 2;
        result.output = "cardroom-server: " + *error + "\n";
    }
    return result;
}

} // namespace cardroom::server::config
