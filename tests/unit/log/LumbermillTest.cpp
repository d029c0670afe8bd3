/*
 * These tests check what the logging facade writes, at which level, and what it holds back. Most
 * go through a LogCapture, which receives the lines as the developer's sinks would; the file tests
 * configure a real log directory and read the files back. Build kind, editor flag, enabled switch,
 * registered secrets and logger configuration are process-wide, so each test that changes them has
 * to leave them as the next one expects. The last part covers markup conversion and the device
 * description.
 */
#include "log/Lumbermill.h"
#include "log/DeviceInfo.h"
#include "log/PlatformInfo.h"
#include "engine/log/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

using cardroom::log::DeviceInfo;
using cardroom::log::Lumbermill;
using cardroom::log::PlatformInfo;
using cardroom::engine::Log;
using cardroom::engine::LogCapture;
using cardroom::engine::LogLevel;

namespace {

class LumbermillTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The console is off and no file directory is given, which leaves the capture as the place
        // where these tests look for lines.
        Log::Configure({.console = false});
        Log::SetEnabled(true);
        // A debug build outside the editor is the starting point, because it lets the traffic
        // operations write. Tests of the release behaviour switch it off themselves.
        Lumbermill::SetDebugBuild(true);
        Lumbermill::SetRunningInEditor(false);
    }
    void TearDown() override {
        // The editor flag isn't reset here, so a test that sets it also has to clear it.
        Lumbermill::SetDebugBuild(false);
        Log::SetEnabled(true);
    }
    LogCapture capture;
};

// One row of the table below: a call to make, and the level and exact text it must produce. The
// operation name only labels a failure.
struct WrittenLine {
    const char* operation;
    std::function<void()> write;
    LogLevel level;
    std::string text;
};

} // namespace

TEST_F(LumbermillTest, EachOperationWritesItsTextAtItsLevel) {
    const std::vector<WrittenLine> cases = {
        {"LogRequestSend", [] { Lumbermill::LogRequestSend("https://h/api/login"); }, LogLevel::Info,
         "<color=blue> Request sent : </color> https://h/api/login"},
        {"LogRequestSuccess", [] { Lumbermill::LogRequestSuccess("https://h/api/rooms", "{\"rooms\":[]}"); },
         LogLevel::Info,
         "<color=green> Request success :  </color> https://h/api/rooms \n Response : {\"rooms\":[]}"},
        {"LogRequestFail",
         [] { Lumbermill::LogRequestFail("https://h/api/rooms", 503, "Service Unavailable"); },
         LogLevel::Info,
         "<color=red> Request failed :  </color> https://h/api/rooms \n Status code : 503 Message Service "
         "Unavailable"},
        {"LogSocketMessageReceived", [] { Lumbermill::LogSocketMessageReceived("#1"); }, LogLevel::Info,
         "<color=red> \u25BC </color> #1"},
        {"LogSocketMessageSent", [] { Lumbermill::LogSocketMessageSent("#2"); }, LogLevel::Info,
         "<color=green> \u25B2 </color> #2"},
        {"LogWebsocketInvalidMessage", [] { Lumbermill::LogWebsocketInvalidMessage("[1,2]"); },
         LogLevel::Error, "Websocket received message of unexpected type. Message : [1,2]"},
        {"Log", [] { Lumbermill::Log("Dispose Loading"); }, LogLevel::Info, "Dispose Loading"},
        {"LogError", [] { Lumbermill::LogError("Unloaded Scene: Lobby"); }, LogLevel::Error,
         "Unloaded Scene: Lobby"},
    };
    for (const auto& c : cases) {
        // Clearing before each call means the single line found afterwards belongs to this
        // operation.
        capture.Clear();
        c.write();
        auto lines = capture.Lines();
        // Asserted and not merely expected, because lines[0] would be read out of range if nothing
        // had been written.
        ASSERT_EQ(lines.size(), 1u) << c.operation;
        EXPECT_EQ(lines[0].level, c.level) << c.operation;
        EXPECT_EQ(lines[0].text, c.text) << c.operation;
    }
}

TEST_F(LumbermillTest, ReleaseBuildOutsideTheEditorWritesOnlyTheAlwaysOperations) {
    Lumbermill::SetDebugBuild(false);
    EXPECT_FALSE(Lumbermill::Enabled());
    // The first five calls are traffic logs and stay silent here, even the invalid message, which
    // is written as an error in a debug build. The next three are written in any build, so eight
    // calls give three lines. The level therefore doesn't decide which operation is silenced: a
    // failed request is only Info and still appears.
    Lumbermill::LogRequestSend("a");
    Lumbermill::LogRequestSuccess("a", "b");
    Lumbermill::LogSocketMessageReceived("c");
    Lumbermill::LogSocketMessageSent("d");
    Lumbermill::LogWebsocketInvalidMessage("e");
    Lumbermill::LogRequestFail("a", 0, "timeout");
    Lumbermill::Log("notice");
    Lumbermill::LogError("problem");
    ASSERT_EQ(capture.Lines().size(), 3u);

    // The engine logger switched off (as a release build does): none of them reaches the developer's sinks
    // (the warnings and errors still go to the log file, see LogFile below).
    capture.Clear();
    // This is a second switch, independent of the build kind: it also stops the three operations
    // that have just been written.
    Log::SetEnabled(false);
    Lumbermill::LogRequestFail("a", 0, "timeout");
    Lumbermill::Log("notice");
    Lumbermill::LogError("problem");
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(LumbermillTest, TheEditorEnablesTrafficLogsInAReleaseBuild) {
    Lumbermill::SetDebugBuild(false);
    Lumbermill::SetRunningInEditor(true);
    EXPECT_TRUE(Lumbermill::Enabled());
    Lumbermill::LogSocketMessageSent("x");
    EXPECT_EQ(capture.Lines().size(), 1u);
    Lumbermill::SetRunningInEditor(false);
}

TEST_F(LumbermillTest, AbsentTextsAreWrittenAsEmptyStrings) {
    // One argument is a null C string and the other an empty optional, so both ways of passing no
    // text are covered. The fixed parts stay, which leaves two spaces before the line break where
    // the address would be.
    const char* none = nullptr;
    Lumbermill::LogRequestSuccess(none, std::optional<std::string>());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "<color=green> Request success :  </color>  \n Response : ");
}

TEST_F(LumbermillTest, NoRegisteredTokenAppearsInAnyLogLine) {
    const std::string sessionToken = "eyJhbGciOiJIUzI1NiJ9.c2Vzc2lvbg.sig-123";
    const std::string providerToken = "EAAGm0PX4ZCpsBA-provider";
    const std::string socketToken = "sc-auth-9f8e7d6c";
    // Registration comes before the first log call, so these tokens are known when each line is
    // written.
    Lumbermill::RegisterSecret(sessionToken);
    Lumbermill::RegisterSecret(providerToken);
    Lumbermill::RegisterSecret(socketToken);

    // The tokens are put in different places on purpose: a query parameter, JSON fields, the
    // message of a failed request, and a text that is nothing but the token.
    Lumbermill::LogRequestSend("wss://127.0.0.1/socket/socketcluster/?token=" + sessionToken);
    Lumbermill::LogRequestSuccess("https://127.0.0.1/api/login",
                                  "{\"user\":{\"id\":\"u1\"},\"jwt\":\"" + sessionToken + "\"}");
    Lumbermill::LogSocketMessageSent("{\"event\":\"#handshake\",\"data\":{\"authToken\":\"" + socketToken +
                                     "\"},\"cid\":1}");
    Lumbermill::LogSocketMessageReceived("{\"event\":\"#setAuthToken\",\"data\":{\"token\":\"" + socketToken +
                                         "\"}}");
    Lumbermill::LogRequestFail("https://127.0.0.1/api/auth", 401, "bad token " + providerToken);
    Lumbermill::Log(providerToken);
    Lumbermill::LogError("socket " + socketToken);

    auto lines = capture.Lines();
    // Seven calls, seven lines: a line with a secret is masked, not dropped. The assertion also
    // guards the access to lines[1] below.
    ASSERT_EQ(lines.size(), 7u);
    for (const auto& line : lines) {
        // Each line is checked against the three tokens, not just the one it was given.
        for (const auto& token : {sessionToken, providerToken, socketToken}) {
            EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
        }
    }
    // The rest of the text is written in full.
    EXPECT_EQ(lines[1].text,
              "<color=green> Request success :  </color> https://127.0.0.1/api/login \n Response : "
              "{\"user\":{\"id\":\"u1\"},\"jwt\":\"***\"}");
    // Secrets outlive the test unless they are removed, and would then be masked in the lines of
    // later tests.
    Lumbermill::ForgetSecret(sessionToken);
    Lumbermill::ForgetSecret(providerToken);
    Lumbermill::ForgetSecret(socketToken);
}

TEST_F(LumbermillTest, TokenValuesAreMaskedBeforeAnyoneRegistersThem) {
    // The login answer is logged before the session service has read (and registered) its token.
    Lumbermill::LogRequestSuccess("https://127.0.0.1/api/login",
                                  R"({"jwt": "fresh.jwt.value", "nested": "{\"token\":\"inner-secret\"}"})");
    Lumbermill::LogSocketMessageSent("wss://127.0.0.1/socket/socketcluster/?token=query-secret&x=1");
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto* secret : {"fresh.jwt.value", "inner-secret", "query-secret"}) {
        EXPECT_FALSE(capture.Contains(secret)) << secret;
    }
    // The mask ends at the ampersand: the value becomes *** and the parameter x=1 after it
    // survives.
    EXPECT_NE(lines[1].text.find("?token=***&x=1"), std::string::npos) << lines[1].text;
}

TEST(LogMarkup, ColourTagsBecomeTerminalColoursOrPlainText) {
    const std::string text = "<color=red> \u25BC </color> frame <color=#00ff00>ok</color>";
    // Only the tags go, and the spaces around them stay. The one before </color> and the one after
    // it therefore end up side by side.
    EXPECT_EQ(Log::StripMarkup(text), " \u25BC  frame ok");
    // A named colour becomes its short code, here 31 for red, while #00ff00 is split into its
    // bytes 0, 255 and 0 for a 24-bit colour. The closing tag becomes a reset.
    EXPECT_EQ(Log::MarkupToAnsi(text), "\033[31m \u25BC \033[0m frame \033[38;2;0;255;0mok\033[0m");
    // A tag without its closing bracket is ordinary text, as is a lone less-than sign, so nothing
    // is cut from such a message.
    EXPECT_EQ(Log::StripMarkup("a < b and <color=unclosed"), "a < b and <color=unclosed");
}

TEST(PlatformInfo, DesktopAnswersIos) {
    EXPECT_EQ(PlatformInfo::GetPlatform(), "ios");
}

TEST(DeviceInfo, IsFilledWhenMadeAndWritesItsKeysInOrder) {
    DeviceInfo info;
    EXPECT_FALSE(info.version.empty());
    EXPECT_EQ(info.type, "ios");
    EXPECT_FALSE(info.model.empty());
    EXPECT_FALSE(info.gameVersion.empty());

    // The values that depend on the machine or build are replaced by fixed ones, so the exact
    // output can be compared. The type keeps the value it was made with.
    info.version = "Linux 6.1";
    info.model = "PC";
    info.gameVersion = "1.2.3";
    EXPECT_EQ(cardroom::engine::json::Dump(info),
              R"({"version":"Linux 6.1","type":"ios","model":"PC","gameVersion":"1.2.3"})");
    EXPECT_EQ(info.ToString(), "Version: Linux 6.1, Type: ios, Model: PC, GameVersion: 1.2.3");
}

TEST(LogFile, RotatingFileInTheDataDirectoryGetsPlainMaskedText) {
    TempFolder folder{"cardroom-log-"};
    const auto directory = folder.Path() / "log";
    Log::Configure({.console = false, .fileDirectory = directory});
    // The secret is registered with the engine logger and the line written through Lumbermill, so
    // this also shows that the two share their masking.
    Log::RegisterSecret("file-secret-42");
    Lumbermill::LogError("<color=red> \u25BC </color> token file-secret-42");
    // Without the flush the line could still sit in a buffer when the file is read.
    Log::Flush();
    std::ifstream file(directory / "cardroom.log");
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(content.find(" \u25BC  token ***"), std::string::npos) << content;
    EXPECT_EQ(content.find("<color"), std::string::npos);
    EXPECT_EQ(content.find("file-secret-42"), std::string::npos);
    Log::ForgetSecret("file-secret-42");
    // Replaces the configuration that points into the temporary folder before that folder goes out
    // of scope.
    Log::Configure({.console = false});
}

TEST(LogFile, WithTheDeveloperLogOffOnlyWarningsAndErrorsAreWrittenAndTheFileRotates) {
    TempFolder folder{"cardroom-log-off-"};
    const auto directory = folder.Path() / "log";
    // A small limit of 4096 bytes and two older files make rotation reachable with a few hundred
    // lines.
    Log::Configure({.console = false, .fileDirectory = directory, .fileBytes = 4096, .rotatedFiles = 2});
    Log::SetEnabled(false);
    Log::RegisterSecret("file-secret-43");
    // This call and the next write at Info level, which the switched-off logger keeps out of the
    // file. The warning and the error after them must get through.
    Lumbermill::LogSocketMessageSent("traffic line");
    Lumbermill::Log("info line");
    Log::Warning("warning line file-secret-43");
    Lumbermill::LogError("error line");
    Log::Flush();
    auto read = [&](const char* name) {
        std::ifstream file(directory / name);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    // Read before the loop below, which fills the file and would rotate these first lines away.
    std::string content = read("cardroom.log");
    EXPECT_EQ(content.find("traffic line"), std::string::npos) << content;
    EXPECT_EQ(content.find("info line"), std::string::npos) << content;
    EXPECT_NE(content.find("warning line ***"), std::string::npos) << content;
    EXPECT_NE(content.find("error line"), std::string::npos) << content;

    // Each text has 58 characters plus its number, so 200 of them make 12,090 characters even
    // without a prefix. That is more than two files of 4096 bytes, so the log must rotate at least
    // twice.
    for (int i = 0; i < 200; ++i) {
        Log::Error("a long error line that fills the file until it is rotated " + std::to_string(i));
    }
    Log::Flush();
    EXPECT_TRUE(std::filesystem::exists(directory / "cardroom.1.log"));
    EXPECT_TRUE(std::filesystem::exists(directory / "cardroom.2.log"));
    // The oldest file is discarded when the limit of two rotated files is reached, so no third one
    // may appear.
    EXPECT_FALSE(std::filesystem::exists(directory / "cardroom.3.log"));
    EXPECT_LE(std::filesystem::file_size(directory / "cardroom.log"), 4096u);

    // A plain TEST has no TearDown, so the shared logger state is put back here.
    Log::SetEnabled(true);
    Log::ForgetSecret("file-secret-43");
    Log::Configure({.console = false});
}
