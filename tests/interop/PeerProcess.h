#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cardroom::tests {

// A child process with a pipe to its stdin and a reader of its stdout, one line at a time.
class PeerProcess {
public:
    PeerProcess(const std::string& workingDirectory, std::vector<std::string> arguments);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    void WriteLine(const std::string& line);
    // The next line not taken yet, or none when `timeout` passes first.
    std::optional<std::string> NextLine(std::chrono::milliseconds timeout);
    // Ends the process (SIGTERM, then SIGKILL) and waits for it.
    void Stop();

private:
    int _pid = -1;
    int _stdin = -1;
    int _stdout = -1;
    std::thread _reader;
    std::mutex _mutex;
    std::condition_variable _lineRead;
    std::deque<std::string> _lines;
};

} // namespace cardroom::tests
