/*
 * Forks and execs the client binary with its two output streams sent to files in a folder, polls
 * until it exits or its bound passes, then reads the files back into the result. A settings file
 * for a client can be written beforehand, with the address, CA file and debug secret of a running
 * match server. The captured standard output can then go through the regex parser at the end,
 * which turns its report lines into numbers.
 */
#pragma once

// The cardroom program as a child of a test: its arguments, extra environment, standard output and error
// apart, a bound on its time.

#include "support/match/MatchServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace cardroom::tests {

struct ClientRun {
    // The exit status (128 + signal when killed); none when it outlived its bound and was killed.
    std::optional<int> status;
    // Filled after a kill as well as after a normal exit, so a test can show how far a hung run
    // got.
    std::string out;
    std::string err;
};

// A file that is missing or empty gives an empty string, not an error.
inline std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline ClientRun RunClientProgram(std::vector<std::string> arguments, const std::map<std::string, std::string>& environment,
                                  const std::filesystem::path& folder, std::chrono::seconds bound) {
    // argv[0] is also what execv runs, and execv does no PATH search, so the macro must be a
    // usable path.
    arguments.insert(arguments.begin(), CARDROOM_CLIENT_BINARY);
    // Files, unlike pipes, never fill up and block the child while the parent only polls. The
    // folder must exist; a second run in it overwrites the first run's output.
    const auto outFile = folder / "client.out";
    const auto errFile = folder / "client.err";
    const int pid = ::fork();
    if (pid == 0) {
        // An empty value removes the variable (the test program's own drivers are not the window's).
        for (const auto& [name, value] : environment) {
            if (value.empty()) {
                ::unsetenv(name.c_str());
            } else {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
        }
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        // These point into the strings of `arguments`, which must stay unchanged until execv.
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ClientRun run;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    int status = 0;
    // With WNOHANG, 0 means the child is still running; once it has ended, the call reaps it and
    // fills `status`.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // The child is reaped by now, so it writes nothing more; `status` stays empty to mark
            // the timeout.
            run.out = ReadWhole(outFile);
            run.err = ReadWhole(errFile);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child killed by signal 11 gives 128 + 11 = 139; a failed execv shows up as 127.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadWhole(outFile);
    run.err = ReadWhole(errFile);
    return run;
}

// A client data folder that trusts the test server and knows its debug secret.
inline void WriteClientSettings(const std::filesystem::path& dataDirectory, const MatchServer& server) {
    std::filesystem::create_directories(dataDirectory);
    std::ofstream settings(dataDirectory / "settings.toml");
    settings << "[server]\nhost = \"127.0.0.1\"\nport = " << server.Port() << "\nca_file = \""
             << server.CaFile().string() << "\"\ndebug_secret = \"" << MatchServer::DebugSecret << "\"\n";
}

// The lines the run's --stats and summary print, as their figures.
struct RunFigures {
    // -1 means the figure's line was not found in the output.
    int matches = -1, moves = -1, faults = -1;
    double frameP50 = -1, frameP99 = -1, frameMax = -1, peakRss = -1, tripP50 = -1, tripP99 = -1, firstFrame = -1,
           lobbyShown = -1;
};

// Each pattern is searched on its own, so a missing line leaves only its own figures at -1. The
// multiline flag lets ^ and $ match at line ends inside the output.
inline RunFigures ReadFigures(const std::string& out) {
    RunFigures f;
    std::smatch m;
    if (std::regex_search(out, m, std::regex(R"(^autoplay: (\d+) matches, (\d+) moves, (\d+) faults$)",
                                             std::regex::multiline))) {
        f.matches = std::stoi(m[1]);
        f.moves = std::stoi(m[2]);
        f.faults = std::stoi(m[3]);
    }
    // Needs a decimal point: "12.5" matches, "12" does not. It brings one capture group, so m[1],
    // m[2] and so on follow the order of use.
    const std::string number = R"((\d+\.\d+))";
    if (std::regex_search(out, m, std::regex("^stats: frame cpu p50 " + number + " ms, p99 " + number + " ms, max " +
                                                 number + " ms$",
                                             std::regex::multiline))) {
        f.frameP50 = std::stod(m[1]);
        f.frameP99 = std::stod(m[2]);
        f.frameMax = std::stod(m[3]);
    }
    if (std::regex_search(out, m, std::regex("^stats: peak rss " + number + " MB$", std::regex::multiline))) {
        f.peakRss = std::stod(m[1]);
    }
    if (std::regex_search(out, m, std::regex("^stats: move round trip p50 " + number + " ms, p99 " + number + " ms$",
                                             std::regex::multiline))) {
        f.tripP50 = std::stod(m[1]);
        f.tripP99 = std::stod(m[2]);
    }
    if (std::regex_search(out, m, std::regex("^stats: first frame " + number + " s, lobby shown " + number + " s$",
                                             std::regex::multiline))) {
        f.firstFrame = std::stod(m[1]);
        f.lobbyShown = std::stod(m[2]);
    }
    return f;
}

} // namespace cardroom::tests
