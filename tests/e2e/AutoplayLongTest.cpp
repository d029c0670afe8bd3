/*
 * Runs the client program for many matches against a local match server and checks that it exits
 * with status 0 after the expected number of matches. One run is headless and also compares early
 * and late memory, taken from the lines the client writes to its error output; the other draws
 * into a window on an Xvfb display started by the test. In both, the server starts before the
 * client's settings are written from it.
 */
#include "e2e/ClientRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <iostream>

namespace cardroom::tests {
namespace {

using namespace std::chrono_literals;

// Memory is compared from this match on, once the allocator and the caches have settled.
constexpr int SettledMatch = 20;

// "autoplay: match 20 of 200 over, rss 41.2 MB" -> the resident set after each match.
std::map<int, double> ResidentByMatch(const std::string& err) {
    std::map<int, double> rss;
    // With multiline, ^ and $ match at each line of the output, so the pattern must fit a whole
    // line.
    const std::regex line(R"(^autoplay: match (\d+) of \d+ over, rss (\d+\.\d+) MB$)", std::regex::multiline);
    for (auto it = std::sregex_iterator(err.begin(), err.end(), line); it != std::sregex_iterator(); ++it) {
        // Group 1 is the match number and group 2 the megabytes; a number seen twice keeps its
        // last value.
        rss[std::stoi((*it)[1])] = std::stod((*it)[2]);
    }
    return rss;
}

void Report(const char* title, const ClientRun& run) {
    std::cout << title << "\n";
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::cout << "  " << line << "\n";
    }
}

TEST(AutoplayLong, TwoHundredMatchesHeadlessInARowEndWithoutAFaultAndKeepMemoryFlat) {
    MatchServerOptions serverOptions;
    serverOptions.logLevel = "warning";
    MatchServer server(serverOptions);
    ASSERT_TRUE(server.Start()) << server.Log();
    ::TempFolder data;
    WriteClientSettings(data.Path(), server);

    const ClientRun run = RunClientProgram(
        {"--headless", "--data-dir", data.Path().string(), "--autoplay", "200", "--stats"}, {}, data.Path(), 6000s);

    // An empty status means the time limit passed, so it is checked before being read.
    ASSERT_TRUE(run.status.has_value()) << "the run outlived its bound\n" << run.out;
    // A failure shows at most the last 6000 characters of the error output; a shorter one is shown
    // from its start.
    EXPECT_EQ(*run.status, 0) << run.out << run.err.substr(run.err.size() > 6000 ? run.err.size() - 6000 : 0);
    EXPECT_EQ(ReadFigures(run.out).matches, 200) << run.out;
    const auto rss = ResidentByMatch(run.err);
    // Both samples must exist, since at() throws on a missing key. With 40 MB after match 20, the
    // bound below is 40 * 1.05 + 2 = 44 MB.
    ASSERT_TRUE(rss.contains(SettledMatch) && rss.contains(200));
    // Flat: what a long run gains after it has settled is small beside what it holds.
    EXPECT_LE(rss.at(200), rss.at(SettledMatch) * 1.05 + 2.0)
        << "match " << SettledMatch << ": " << rss.at(SettledMatch) << " MB, match 200: " << rss.at(200) << " MB";
    Report("200 matches headless:", run);
}

TEST(AutoplayLong, TwentyMatchesInARealWindowUnderXvfbEndWithoutAFault) {
    // A display of our own for the run.
    const std::string display = ":" + std::to_string(60 + ::getpid() % 200);
    const int xvfb = ::fork();
    // The child becomes Xvfb; if it cannot be started, the child exits at once and does not go on
    // running the test.
    if (xvfb == 0) {
        ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // A fixed pause that gives Xvfb time to open its display before the client connects.
    std::this_thread::sleep_for(1500ms);
    MatchServerOptions serverOptions;
    serverOptions.logLevel = "warning";
    MatchServer server(serverOptions);
    ASSERT_TRUE(server.Start()) << server.Log();
    ::TempFolder data;
    WriteClientSettings(data.Path(), server);

    const ClientRun run = RunClientProgram(
        {"--data-dir", data.Path().string(), "--size", "1280x720", "--autoplay", "20", "--stats"},
        {{"DISPLAY", display}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_RENDER_DRIVER", ""}}, data.Path(), 3000s);
    ::kill(xvfb, SIGTERM);
    ::waitpid(xvfb, nullptr, 0);

    ASSERT_TRUE(run.status.has_value()) << "the run outlived its bound\n" << run.out;
    EXPECT_EQ(*run.status, 0) << run.out << run.err.substr(run.err.size() > 6000 ? run.err.size() - 6000 : 0);
    EXPECT_EQ(ReadFigures(run.out).matches, 20) << run.out;
    Report("20 matches in a window (Xvfb, SDL):", run);
}

} // namespace
} // namespace cardroom::tests
