#pragma once

// Starting and stopping a program of ours (the cardroom-server binary) as a child of a test, with its output in a
// log file. Shared by the test launchers of the server.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cardroom::tests {

// Forks and runs `arguments` (the program first) with stdout and stderr in `logFile`; the child's pid.
inline int SpawnWithLog(std::vector<std::string> arguments, const std::filesystem::path& logFile) {
    const int pid = ::fork();
    if (pid == 0) {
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
    return pid;
}

// Waits up to 15 s for the child to write its listening port into `portFile`. None when it exited first (then
// `pid` is set to -1) or did not listen in time.
inline std::optional<std::uint16_t> WaitForPortFile(int& pid, const std::filesystem::path& portFile) {
    for (int i = 0; i < 1500; ++i) {
        std::ifstream in(portFile);
        int port = 0;
        if (in >> port && port > 0) {
            return static_cast<std::uint16_t>(port);
        }
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// Sends `signal` and waits for the exit, killing the child when the time-out passes; the exit status (128 +
// signal when killed by one), none on time-out or when there is no child. `pid` is -1 afterwards.
inline std::optional<int> StopChild(int& pid, int signal, std::chrono::milliseconds timeout) {
    if (pid <= 0) {
        return std::nullopt;
    }
    ::kill(pid, signal);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            pid = -1;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace cardroom::tests
