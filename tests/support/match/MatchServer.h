#pragma once

#include "support/TempFolder.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cardroom::tests {

// How the local server plays for match tests: bots that answer at once and fill a table quickly, so that a
// game against them takes well under a second.
struct MatchServerOptions {
    std::chrono::milliseconds botThink{0};
    std::chrono::milliseconds botFillWait{50};
    std::chrono::milliseconds turnTimeout{4000};
    // Empty: ":memory:". A file survives a restart (the refund of a stopped game's stake needs it).
    bool databaseFile = false;
    std::optional<std::uint64_t> seed;
    std::string logLevel = "info";
};

// The real cardroom-server binary on a loopback port with its own data directory, which can be stopped and
// started again on the same port and data (tokens stay valid, the database file stays).
class MatchServer {
public:
    // The "Secret" header value of the debug endpoints (written into the data directory before the start).
    static constexpr const char* DebugSecret = "MatchDriverDebugSecret0123456789";

    explicit MatchServer(MatchServerOptions options = {});
    ~MatchServer();
    MatchServer(const MatchServer&) = delete;
    MatchServer& operator=(const MatchServer&) = delete;

    // Starts the binary; the first start picks a free port, later ones reuse it. False (see Log()) when it
    // did not listen within 15 s.
    bool Start();
    // Sends `signal` and waits for the exit; the exit status (128 + signal when killed), none on time-out.
    std::optional<int> Stop(int signal, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool IsRunning() const { return _pid > 0; }

    std::uint16_t Port() const { return _port; }
    std::filesystem::path CaFile() const { return _dataDirectory / "ca.pem"; }
    const std::filesystem::path& DataDirectory() const { return _dataDirectory; }
    // The server's log of every start so far.
    std::string Log() const;

private:
    MatchServerOptions _options;
    TempFolder _folder{"cardroom-match-"};
    std::filesystem::path _root = _folder.Path();
    std::filesystem::path _dataDirectory;
    int _pid = -1;
    int _starts = 0;
    std::uint16_t _port = 0;
};

} // namespace cardroom::tests
