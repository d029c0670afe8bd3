#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cardroom::server::config {

// The io threads when none are set: one per core up to this many.
inline constexpr unsigned kMaxDefaultIoThreads = 4;

// Everything the server can be told. Sources, later ones winning: the defaults below, the TOML file
// (`--config`, else "<data dir>/server.toml" when it exists), the environment (CARDROOM_SERVER_DEBUG_SECRET),
// the command line.
struct ServerSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 8443; // 0: an ephemeral port, written to `portFile` when that is set
    std::filesystem::path portFile;
    std::filesystem::path
        dataDirectory;        // default $XDG_DATA_HOME/cardroom/server (~/.local/share/cardroom/server)
    std::string databasePath; // default "<data dir>/cardroom.db"; ":memory:" for tests
    std::optional<std::uint64_t> seed;  // fixed seed for shuffles and bots (reproducible runs)
    std::string logLevel = "info";      // debug, info, warning, error
    std::filesystem::path logDirectory; // the rotating log file's folder; default the data directory

    // The debug secret that "customDataSet" requires in its "Secret" header. Empty: the one kept in
    // "<data dir>/debug-secret" (created on first start).
    std::string debugSecret;
    std::chrono::seconds sessionLifetime{std::chrono::hours(24 * 7)};

    // Realtime channel.
    std::chrono::milliseconds pingInterval{8000};
    std::chrono::milliseconds pingTimeout{20000};
    std::chrono::milliseconds handshakeTimeout{10000};
    std::size_t maxFrameBytes = 64 * 1024;
    std::size_t maxBodyBytes = 64 * 1024;
    // What one socket may have queued for sending before it is closed as not reading (1008).
    std::size_t maxOutboxBytes = 4 * 1024 * 1024;
    std::size_t maxOutboxFrames = 1024;
    // Sockets open at once; further connections are closed at once. The server also raises its descriptor
    // limit to the hard limit, and keeps this below what that allows.
    std::size_t maxConnections = 16384;
    // Messages one socket and requests one HTTPS connection may send a second (a second's worth at once);
    // a peer above it is slowed, and one still above it after rateLimitGrace is closed, with a log line.
    // A player sends a few a second at most.
    unsigned maxSocketMessagesPerSecond = 100;
    unsigned maxHttpRequestsPerSecond = 50;
    std::chrono::milliseconds rateLimitGrace{5000};

    // Threads that run the sockets and TLS (the game itself runs on one strand of them). 0: one per core, at
    // most kMaxDefaultIoThreads.
    unsigned ioThreads = 0;

    // Game. A bot thinks for a random time in [botThinkMin, botThinkMax] ("--bot-think-ms N" fixes both).
    std::chrono::milliseconds botThinkMin{700};
    std::chrono::milliseconds botThinkMax{1800};
    std::chrono::milliseconds turnTimeout{15000};
    // How long a new table waits for people before bots take the free seats.
    std::chrono::milliseconds botFillWait{2000};
};

struct SettingsParse {
    ServerSettings settings;
    // Set when the program should exit at once: 0 after --help / --version (the text is in `output`),
    // non-zero after a usage or settings-file error (the message is in `output`).
    std::optional<int> exitCode;
    std::string output;
};

// Reads the command line (argv[0] first) and the settings file. Never exits the process itself.
SettingsParse ParseSettings(int argc, const char* const* argv);
SettingsParse ParseSettings(const std::vector<std::string>& arguments);

// The default data directory: $XDG_DATA_HOME/cardroom/server, else $HOME/.local/share/cardroom/server.
std::filesystem::path DefaultDataDirectory();

} // namespace cardroom::server::config
