#pragma once

#include "support/TempFolder.h"
#include "support/match/AppMatchClient.h"
#include "support/match/MatchDriver.h"
#include "support/match/MatchServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cardroom::tests {

// The whole client against a fresh local server, one player at a small table played by the match driver;
// each client keeps its data (the stored sign-in) in a folder of its identity from one start to the next.
// A failed test ends with the driver's violations.
class MatchDriverFixture : public ::testing::Test {
protected:
    explicit MatchDriverFixture(MatchServerOptions options = {}) : server(options) {}

    void SetUp() override { ASSERT_TRUE(server.Start()) << server.Log(); }

    void TearDown() override {
        if (driver && HasFailure()) {
            ADD_FAILURE() << "driver violations:\n" << Lines(driver->Violations());
        }
        driver.reset();
        client.reset();
    }

    // One line each, indented.
    static std::string Lines(const std::vector<std::string>& lines) {
        std::string out;
        for (const auto& line : lines) {
            out += "  " + line + "\n";
        }
        return out;
    }

    // The client of `identity`, whose first start picks `language` on the language screen.
    std::unique_ptr<AppMatchClient> MakeClient(const std::string& identity, const std::string& language = "English") {
        AppMatchClientOptions options;
        options.port = server.Port();
        options.caFile = server.CaFile();
        options.dataDirectory = data / identity;
        options.identity = identity;
        options.debugSecret = MatchServer::DebugSecret;
        options.language = language;
        return std::make_unique<AppMatchClient>(options);
    }

    // A new client process for `identity`: the application, the driver, the sign-in and the welcome answer.
    void StartClient(const std::string& identity = "player-1", std::uint64_t seed = 7,
                     const std::string& language = "English") {
        driver.reset();
        client.reset();
        client = MakeClient(identity, language);
        driver = std::make_unique<MatchDriver>(*client, MatchDriverOptions{"small", seed, 0});
        ASSERT_TRUE(driver->Start()) << Lines(driver->Violations()) << server.Log();
    }

    MatchServer server;
    ::TempFolder data;
    std::unique_ptr<AppMatchClient> client;
    std::unique_ptr<MatchDriver> driver;
};

} // namespace cardroom::tests
