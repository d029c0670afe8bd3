/*
 * Starts a child program with pipes on its stdin and stdout and exchanges lines of text with it. A
 * background thread splits the child's output into lines and queues them under _mutex, and
 * NextLine takes them out in order. Stop ends the child, joins the thread and closes the pipes,
 * and the destructor calls it too.
 */
#include "PeerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace cardroom::tests {

PeerProcess::PeerProcess(const std::string& workingDirectory, std::vector<std::string> arguments) {
    int input[2];
    int output[2];
    // Close-on-exec removes the child's original pipe ends at execvp, while the dup2 copies stay
    // open. Otherwise the child would hold a write end of its own stdin and never see its end.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    _pid = ::fork();
    if (_pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (_pid == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        if (::chdir(workingDirectory.c_str()) != 0) {
            ::_exit(126);
        }
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    _stdin = input[1];
    _stdout = output[0];
    _reader = std::thread([this]() {
        std::string pending;
        char buffer[4096];
        for (;;) {
            ssize_t size = ::read(_stdout, buffer, sizeof buffer);
            if (size <= 0) {
                return;
            }
            pending.append(buffer, static_cast<std::size_t>(size));
            // One read may bring several lines or part of one: "A\nB\nC" queues "A" and "B" and
            // keeps "C" for the next read.
            for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                std::lock_guard lock(_mutex);
                _lines.push_back(pending.substr(0, end));
                pending.erase(0, end + 1);
                _lineRead.notify_all();
            }
        }
    });
}

PeerProcess::~PeerProcess() {
    Stop();
}

void PeerProcess::WriteLine(const std::string& line) {
    std::string text = line + "\n";
    if (_stdin >= 0 && ::write(_stdin, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        throw std::runtime_error("cannot write to the peer");
    }
}

std::optional<std::string> PeerProcess::NextLine(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    // The queue is checked before any waiting, so a zero timeout works as a poll.
    if (!_lineRead.wait_for(lock, timeout, [this]() { return !_lines.empty(); })) {
        return std::nullopt;
    }
    auto line = std::move(_lines.front());
    _lines.pop_front();
    return line;
}

void PeerProcess::Stop() {
    if (_pid > 0) {
        ::kill(_pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && ::waitpid(_pid, &status, WNOHANG) == 0; ++i) {
            ::usleep(20'000);
        }
        // About two seconds (100 times 20 ms) have passed if the child still runs. If the loop
        // already reaped it, waitpid gives -1 here and SIGKILL is skipped.
        if (::waitpid(_pid, &status, WNOHANG) == 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, &status, 0);
        }
        _pid = -1;
    }
    if (_stdin >= 0) {
        ::close(_stdin);
        _stdin = -1;
    }
    // Joined before _stdout is closed, so the thread never reads a closed descriptor.
    if (_reader.joinable()) {
        _reader.join();
    }
    if (_stdout >= 0) {
        ::close(_stdout);
        _stdout = -1;
    }
}

} // namespace cardroom::tests
