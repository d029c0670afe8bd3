/*
 * Runs the server binary as a child process in a temporary directory of its own. Start waits for
 * the child to write its port to a file, Stop signals and reaps it, and Log reads what it has
 * printed so far. _pid is positive while there is a child left to stop.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace cardroom::tests {

ServerProcess::ServerProcess() {
    std::random_device random;
    _root = std::filesystem::temp_directory_path() / ("cardroom-server-it-" + std::to_string(random()));
    _dataDirectory = _root / "data";
    // Made here rather than in Start, so a test can put secrets in place first.
    std::filesystem::create_directories(_dataDirectory);
}

ServerProcess::~ServerProcess() {
    if (_pid > 0) {
        Stop(SIGKILL);
    }
    // The overload with an error code keeps a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
}

bool ServerProcess::Start(const std::vector<std::string>& extraArguments) {
    const auto portFile = _root / "port";
    std::vector<std::string> arguments = {CARDROOM_SERVER_BINARY,
                                          "--data-dir",
                                          _dataDirectory.string(),
                                          "--port",
                                          "0",
                                          "--port-file",
                                          portFile.string(),
                                          "--db",
                                          ":memory:",
                                          "--log-level",
                                          "debug"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    const auto logFile = _root / "server.log";
    _pid = ::fork();
    if (_pid == 0) {
        const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Waits about 15 s in steps of 10 ms. The file may be missing or still empty, so it is opened
    // afresh on each try.
    for (int i = 0; i < 1500; ++i) {
        std::ifstream in(portFile);
        int port = 0;
        if (in >> port && port > 0) {
            _port = static_cast<std::uint16_t>(port);
            return true;
        }
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            // The child has ended and been reaped; its number may be reused, so Stop must not
            // signal it.
            _pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The child still runs and _pid stays set, so the destructor ends it.
    return false;
}

std::optional<int> ServerProcess::Stop(int signal, std::chrono::milliseconds timeout) {
    if (_pid <= 0) {
        return std::nullopt;
    }
    ::kill(_pid, signal);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, &status, 0);
            _pid = -1;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    _pid = -1;
    // A normal end gives the exit code and a signal gives 128 plus its number, so SIGKILL, 9,
    // gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ServerProcess::Log() const {
    std::ifstream in(_root / "server.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace cardroom::tests
