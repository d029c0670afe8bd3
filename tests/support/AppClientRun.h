#pragma once

// The whole client (app::Application) on the headless backend against the local server, as the integration
// tests of the lobby, the sign-in and the economy run it: frames run on the virtual clock while the network
// works in real time, so waits are bounded in real time. A test drives the player with taps at the drawn nodes.

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/World.h"
#include "engine/tween/TweenManager.h"
#include "ui/ViewType.h"

#include "support/TempFolder.h"
#include "support/match/MatchServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cardroom::app {
class Application;
}
namespace cardroom::engine {
class Context;
class Node;
}

namespace cardroom::tests {

class AppClientRun {
public:
    // The client on `dataDirectory` (a stored sign-in there starts straight through), signing in with the
    // editor's `developmentToken` (the same token is the same player on the server), at `screen` size.
    AppClientRun(const MatchServer& server, const std::filesystem::path& dataDirectory,
                 const std::string& developmentToken, glm::ivec2 screen = {1920, 1080});
    ~AppClientRun();
    AppClientRun(const AppClientRun&) = delete;
    AppClientRun& operator=(const AppClientRun&) = delete;

    // Runs frames until `condition` holds or `timeout` of real time has passed.
    bool RunUntil(const std::function<bool()>& condition, std::chrono::seconds timeout = std::chrono::seconds(20));
    // Frames for `seconds` of the virtual clock, each given a millisecond of real time for the network.
    void RunFor(double seconds);

    // Signs in from the first start (language screen, then the editor's login), waits for the lobby and claims
    // the new player's registration gift.
    bool SignInToLobby(const std::string& language = "English");

    std::string ActiveScene();
    // A node of a view shown on a layer of the scene of that name; null when it is not shown.
    engine::Node* Shown(const std::string& scene, ui::ViewType layer, const std::string& path);
    engine::Node* Lobby(ui::ViewType layer, const std::string& path);
    // A screen of the loading scene, shown.
    engine::Node* ShownScreen(const std::string& name);
    // A root of the scene graph by name, shown.
    engine::Node* Root(const std::string& name);
    bool InLobby();
    // A tap where the node is drawn, then a tenth of a second; false when it is not shown.
    bool Tap(engine::Node* node);
    bool TapLoading(const std::string& screen, const std::string& button);
    static std::string TextOf(engine::Node* node);
    std::string HudGold();
    // The gold the server holds for the player, through the client's own profile request (the profile's gold
    // stands at -1 until the answer, then at what it was: the HUD's counter moves meanwhile).
    std::optional<int> ServerGold();

    engine::Context& App();
    engine::Context* LobbyScene();

    engine::TweenManager tweens;
    engine::TweenManager::Use useTweens{tweens};
    engine::World world;
    engine::HeadlessBackend backend{world};
    engine::FrameLoop loop{backend, engine::MainThreadDispatcher::Main(), backend.Clock(), {}, &tweens};
    std::unique_ptr<app::Application> application;
};

// A fresh local server and data folder per test.
class AgainstTheLocalServer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()) << server.Log(); }

    MatchServer server;
    TempFolder data;
};

} // namespace cardroom::tests
