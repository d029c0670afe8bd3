/*
 * Runs the server binary as a child process and keeps what a restart needs. The constructor lays
 * out the data directory with the debug secret, Start passes the directory on the command line and
 * learns the port from a file, and Stop signals the child. The directory, the port and the start
 * counter belong to the object and not to one child, so a Start after a Stop goes on with them.
 */
#include "support/match/MatchServer.h"

#include "support/ChildProcess.h"

#include <fstream>
#include <random>
#include <sstream>

namespace cardroom::tests {

MatchServer::MatchServer(MatchServerOptions options) : _options(std::move(options)) {
    _dataDirectory = _root / "data";
    std::filesystem::create_directories(_dataDirectory);
    std::filesystem::permissions(_dataDirectory, std::filesystem::perms::owner_all);
    const auto secret = _dataDirectory / "debug-secret";
    std::ofstream(secret) << DebugSecret;
    std::filesystem::permissions(secret,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

MatchServer::~MatchServer() {
    if (_pid > 0) {
        Stop(SIGKILL);
    }
}

bool MatchServer::Start() {
    if (_pid > 0) {
        return true;
    }
    const auto portFile = _root / "port";
    // A port file left by the previous start would otherwise be taken for the new child's answer.
    std::filesystem::remove(portFile);
    std::vector<std::string> arguments = {
        CARDROOM_SERVER_BINARY,
        "--data-dir",
        _dataDirectory.string(),
        "--port",
        std::to_string(_port),
        "--port-file",
        portFile.string(),
        "--db",
        _options.databaseFile ? (_dataDirectory / "cardroom.db").string() : std::string(":memory:"),
        "--log-level",
        _options.logLevel,
        "--bot-think-ms",
        std::to_string(_options.botThink.count()),
        "--bot-fill-wait-ms",
        std::to_string(_options.botFillWait.count()),
        "--turn-timeout-ms",
        std::to_string(_options.turnTimeout.count()),
    };
    if (_options.seed) {
        arguments.insert(arguments.end(), {"--seed", std::to_string(*_options.seed)});
    }
    const auto logFile = _root / ("server-" + std::to_string(++_starts) + ".log");
    _pid = SpawnWithLog(std::move(arguments), logFile);
    const auto port = WaitForPortFile(_pid, portFile);
    // The first start passes port 0 and keeps the port it gets; a failed start leaves the last
    // known port for the next try.
    if (port) {
        _port = *port;
    }
    return port.has_value();
}

std::optional<int> MatchServer::Stop(int signal, std::chrono::milliseconds timeout) {
    return StopChild(_pid, signal, timeout);
}

std::string MatchServer::Log() const {
    std::ostringstream text;
    // Start numbers its log files from 1, so after two starts server-1.log and server-2.log are
    // joined in that order.
    for (int start = 1; start <= _starts; ++start) {
        std::ifstream in(_root / ("server-" + std::to_string(start) + ".log"));
        text << "--- start " << start << " ---\n" << in.rdbuf();
    }
    return text.str();
}

} // namespace cardroom::tests
