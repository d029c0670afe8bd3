#include "support/match/MatchServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace cardroom::tests {

MatchServer::MatchServer(MatchServerOptions options) : _options(std::move(options)) {
    std::random_device random;
    _root = std::filesystem::temp_directory_path() / ("cardroom-match-" + std::to_string(random()));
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
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
}

bool MatchServer::Start() {
    if (_pid > 0) {
        return true;
    }
    const auto portFile = _root / "port";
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
    for (int i = 0; i < 1500; ++i) {
        std::ifstream in(portFile);
        int port = 0;
        if (in >> port && port > 0) {
            _port = static_cast<std::uint16_t>(port);
            return true;
        }
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::optional<int> MatchServer::Stop(int signal, std::chrono::milliseconds timeout) {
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
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string MatchServer::Log() const {
    std::ostringstream text;
    for (int start = 1; start <= _starts; ++start) {
        std::ifstream in(_root / ("server-" + std::to_string(start) + ".log"));
        text << "--- start " << start << " ---\n" << in.rdbuf();
    }
    return text.str();
}

} // namespace cardroom::tests
