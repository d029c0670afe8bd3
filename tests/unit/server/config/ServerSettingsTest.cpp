/*
 * Runs ParseSettings on argument lists and checks both of its outcomes: usable settings, or an
 * exit code with a message. Values come from built-in defaults, then server.toml in the data
 * directory, then the command line, and a later source replaces an earlier one. Each test works in
 * its own temporary folder, so the user's real data directory plays no part.
 */
#include "server/config/ServerSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace cardroom::server::config {
namespace {

using namespace std::chrono_literals;

TEST(ServerSettings, DefaultsServeLoopbackFromTheUsersDataDirectory) {
    // The environment belongs to the whole process, so the variable is set just around the parse
    // and removed before an assertion can leave the test early.
    TempFolder dir;
    ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    const auto parsed = ParseSettings({"cardroom-server"});
    ::unsetenv("XDG_DATA_HOME");

    // An empty exitCode means the program may go on and the settings count. Otherwise output holds
    // the message, which is why it is printed on failure.
    ASSERT_FALSE(parsed.exitCode) << parsed.output;
    const auto& s = parsed.settings;
    EXPECT_EQ(s.host, "127.0.0.1");
    EXPECT_EQ(s.port, 8443);
    EXPECT_EQ(s.dataDirectory, dir.Path() / "cardroom" / "server");
    EXPECT_EQ(s.databasePath, (dir.Path() / "cardroom" / "server" / "cardroom.db").string());
    EXPECT_EQ(s.logDirectory, s.dataDirectory) << "the log file sits beside the database";
    EXPECT_EQ(s.turnTimeout, 15000ms);
    EXPECT_EQ(s.handshakeTimeout, 10000ms);
    EXPECT_FALSE(s.seed);
}

TEST(ServerSettings, TheCommandLineWinsOverTheSettingsFile) {
    TempFolder dir;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before ParseSettings reads it.
    std::ofstream(dir.Path() / "server.toml")
        << "port = 9000\nhost = \"127.0.0.2\"\nlog_level = \"debug\"\n"
           "turn_timeout_ms = 3000\ndebug_secret = \"0123456789abcdefXYZ\"\n"
           "max_outbox_bytes = 65536\nmax_outbox_frames = 64\n"
           "max_socket_messages_per_second = 30\nmax_http_requests_per_second = 20\nrate_limit_grace_ms = "
           "900\n";
    // No --config is given: the file is found through --data-dir. The port and the socket message
    // limit appear in both places, so 9000 must give way to 0 and 30 to 40.
    const auto parsed =
        ParseSettings({"cardroom-server", "--data-dir", dir.Path().string(), "--port", "0", "--seed", "7",
                       "--db", ":memory:", "--port-file", "p.txt", "--max-socket-messages-per-second", "40"});

    ASSERT_FALSE(parsed.exitCode) << parsed.output;
    const auto& s = parsed.settings;
    // Zero is a real value here and must not be mistaken for an option left out, which would bring
    // back 9000.
    EXPECT_EQ(s.port, 0);
    EXPECT_EQ(s.host, "127.0.0.2");
    EXPECT_EQ(s.logLevel, "debug");
    EXPECT_EQ(s.turnTimeout, 3000ms);
    EXPECT_EQ(s.debugSecret, "0123456789abcdefXYZ");
    EXPECT_EQ(s.seed, 7u);
    EXPECT_EQ(s.databasePath, ":memory:");
    EXPECT_EQ(s.portFile, "p.txt");
    EXPECT_EQ(s.maxOutboxBytes, 65536u);
    EXPECT_EQ(s.maxOutboxFrames, 64u);
    EXPECT_EQ(s.maxSocketMessagesPerSecond, 40u);
    EXPECT_EQ(s.maxHttpRequestsPerSecond, 20u);
    EXPECT_EQ(s.rateLimitGrace, 900ms);
}

TEST(ServerSettings, HelpVersionAndBadInputEndTheProgramWithAMessage) {
    TempFolder dir;
    std::ofstream(dir.Path() / "broken.toml") << "port = [\n";
    std::ofstream(dir.Path() / "no-outbox.toml") << "max_outbox_frames = 0\n";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        const char* output;
    } cases[] = {
        {"help", {"s", "--help"}, 0, "--data-dir"},
        {"version", {"s", "--version"}, 0, "cardroom-server"},
        {"unknown option", {"s", "--bogus"}, 109, "bogus"},
        {"bad port", {"s", "--port", "70000"}, 105, "port"},
        {"bad log level", {"s", "--log-level", "loud"}, 2, "log level"},
        {"broken settings file", {"s", "--config", (dir.Path() / "broken.toml").string()}, 2, "broken.toml"},
        {"no outbox", {"s", "--config", (dir.Path() / "no-outbox.toml").string()}, 2, "max_outbox_frames"},
        {"no socket messages", {"s", "--max-socket-messages-per-second", "0"}, 105, "max-socket-messages"},
    };
    for (const auto& c : cases) {
        auto arguments = c.arguments;
        arguments.push_back("--data-dir");
        arguments.push_back(dir.Path().string());
        // Help and version must work with nothing else given, so their lists are cut back to the
        // program name and the flag.
        if (std::string(c.name) == "help" || std::string(c.name) == "version") {
            arguments.resize(2);
        }
        const auto parsed = ParseSettings(arguments);
        // This has to be an ASSERT, since the lines below dereference exitCode.
        ASSERT_TRUE(parsed.exitCode) << c.name;
        // Only zero against non-zero is compared, so the exact failure numbers in the table are
        // not pinned.
        if (c.exitCode == 0) {
            EXPECT_EQ(*parsed.exitCode, 0) << c.name;
        } else {
            EXPECT_NE(*parsed.exitCode, 0) << c.name;
        }
        EXPECT_NE(parsed.output.find(c.output), std::string::npos) << c.name << ": " << parsed.output;
    }
}

} // namespace
} // namespace cardroom::server::config
