/*
 * Runs the server binary as a child process for one test, on a port the system picks. Start builds
 * the command line, spawns the child with its output in server.log and waits for the port file;
 * Stop signals the child, and the destructor kills one that still runs.
 */
#include "support/server/ServerProcess.h"

#include "support/ChildProcess.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace cardroom::tests {

ServerProcess::ServerProcess() {
    _dataDirectory = _root / "data";
    std::filesystem::create_directories(_dataDirectory);
}

ServerProcess::~ServerProcess() {
    if (_pid > 0) {
        Stop(SIGKILL);
    }
}

bool ServerProcess::Start(const std::vector<std::string>& extraArguments) {
    const auto portFile = _root / "port";
    std::vector<std::string> arguments = {
        CARDROOM_SERVER_BINARY, "--data-dir",      _dataDirectory.string(), "--port", "0",
        "--port-file",          portFile.string(), "--log-level",           "debug"};
    // An in-memory database unless the test names a file (to read the ledger back after a stop).
    if (std::find(extraArguments.begin(), extraArguments.end(), "--db") == extraArguments.end()) {
        // Added only when the caller gave no "--db", so the option never appears twice.
        arguments.insert(arguments.end(), {"--db", ":memory:"});
    }
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    _pid = SpawnWithLog(std::move(arguments), _root / "server.log");
    const auto port = WaitForPortFile(_pid, portFile);
    // After a failed start Port() returns 0, not a stale number.
    _port = port.value_or(0);
    return port.has_value();
}

std::optional<int> ServerProcess::Stop(int signal, std::chrono::milliseconds timeout) {
    return StopChild(_pid, signal, timeout);
}

std::string ServerProcess::Log() const {
    // Reads the file anew on each call, so it also shows the output of a server that still runs.
    std::ifstream in(_root / "server.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace cardroom::tests
