#pragma once

#include "support/TempFolder.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cardroom::tests {

// The real cardroom-server binary on an ephemeral loopback port, with its own data directory. The test may
// prepare files in `DataDirectory()` before `Start()` (a known token secret, for one). The database is in
// memory unless `Start` is given "--db" with a file.
class ServerProcess {
public:
    ServerProcess();
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    const std::filesystem::path& DataDirectory() const { return _dataDirectory; }
    // Starts the server with "--port 0 --port-file ..." plus `extraArguments`; waits until it listens.
    // False (with the server's log in `Log()`) when it did not start within 15 s.
    bool Start(const std::vector<std::string>& extraArguments = {});
    std::uint16_t Port() const { return _port; }
    // Sends `signal` and waits for the exit; the exit status (128 + signal when killed), none on time-out.
    std::optional<int> Stop(int signal, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    std::string Log() const;

private:
    TempFolder _folder{"cardroom-server-it-"};
    std::filesystem::path _root = _folder.Path();
    std::filesystem::path _dataDirectory;
    int _pid = -1;
    std::uint16_t _port = 0;
};

} // namespace cardroom::tests
