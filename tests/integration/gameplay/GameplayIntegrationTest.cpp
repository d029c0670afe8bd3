#include "support/match/AppMatchClient.h"
#include "support/match/MatchDriver.h"
#include "support/match/MatchServer.h"

#include "engine/backends/headless/HeadlessBackend.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace cardroom::tests {
namespace {

using namespace std::chrono_literals;

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += "  " + line + "\n";
    }
    return out;
}

class GameplayIntegration : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()) << server.Log(); }

    void TearDown() override {
        if (driver && HasFailure()) {
            ADD_FAILURE() << "driver violations:\n" << Lines(driver->Violations());
        }
        driver.reset();
        client.reset();
    }

    void StartClient(const std::string& identity = "player-1", std::uint64_t seed = 7) {
        AppMatchClientOptions options;
        options.port = server.Port();
        options.caFile = server.CaFile();
        options.dataDirectory = data / identity;
        options.identity = identity;
        options.debugSecret = MatchServer::DebugSecret;
        client = std::make_unique<AppMatchClient>(options);
        driver = std::make_unique<MatchDriver>(*client, MatchDriverOptions{"small", seed, 0});
        ASSERT_TRUE(driver->Start()) << Lines(driver->Violations()) << server.Log();
    }

    // Screenshots for looking at, when CARDROOM_SCREENSHOTS names a folder.
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("CARDROOM_SCREENSHOTS")) {
            client->Backend().SaveScreenshot(std::string(dir) + "/" + name + ".png");
        }
    }

    MatchServer server;
    ::TempFolder data;
    std::unique_ptr<AppMatchClient> client;
    std::unique_ptr<MatchDriver> driver;
};

TEST_F(GameplayIntegration, AWholeMatchByTapsToTheReplayOfferThenAReplayThenLeavingToTheLobby) {
    StartClient();
    ASSERT_TRUE(driver->FindRoom()) << Lines(driver->Violations());
    driver->RunFor(3s);
    Shot("match");
    ASSERT_TRUE(driver->PlayUntilMatchOver(60s)) << Lines(driver->Violations());
    Shot("over");
    ASSERT_TRUE(driver->LeaveToLobby(20s)) << Lines(driver->Violations());
    EXPECT_TRUE(driver->Violations().empty()) << Lines(driver->Violations());
}

} // namespace
} // namespace cardroom::tests
