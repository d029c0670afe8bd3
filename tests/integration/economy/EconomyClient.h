#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/canvas/Text.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/storage/DataDirectory.h"
#include "engine/tween/TweenManager.h"
#include "lobby/LocalizationController.h"
#include "session/IProfileModel.h"
#include "session/SessionService.h"
#include "shell/SceneType.h"
#include "ui/LayerContainer.h"

#include "support/TempFolder.h"
#include "support/match/MatchServer.h"

namespace cardroom::economy::integration {

inline std::filesystem::path Assets() {
    const char* dir = std::getenv("CARDROOM_SOURCE_DIR");
    return std::filesystem::path(dir != nullptr ? dir : CARDROOM_SOURCE_DIR) / "assets";
}

// One run of the whole client on the headless backend against the local server: frames run on the virtual
// clock while the network works in real time, so waits are bounded in real time. The player signs in with
// the editor's identity; a test drives him with taps at the drawn nodes.
class EconomyClient {
public:
    EconomyClient(const tests::MatchServer& server, const std::filesystem::path& dataDirectory,
                  glm::ivec2 screen = {1920, 1080}) {
        backend.Resize(screen.x, screen.y);
        engine::DataDirectory::Initialize(dataDirectory);
        app::ApplicationOptions options;
        options.assetsDirectory = Assets();
        options.isDebugBuild = true;
        options.settings = engine::SettingsLoader::Defaults(dataDirectory);
        options.settings.server.host = "127.0.0.1";
        options.settings.server.port = server.Port();
        options.settings.server.caFile = server.CaFile().string();
        options.settings.server.debugSecret = tests::MatchServer::DebugSecret;
        options.settings.editorDevelopmentToken = "EAAeconomyintegrationtoken";
        application = std::make_unique<app::Application>(world, backend.Textures(), loop, std::move(options));
    }
    ~EconomyClient() {
        application.reset();
        lobby::LocalizationController::ResetForTesting();
    }

    bool RunUntil(const std::function<bool()>& condition, std::chrono::seconds timeout = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            loop.RunFrame();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            loop.RunFrame();
        }
    }

    // Signs in from the first start (language screen, then the editor's login), waits for the lobby and claims
    // the new player's registration gift.
    bool SignInToLobby(const std::string& language = "English") {
        if (!application->Start()) {
            return false;
        }
        if (!RunUntil([&] { return Shown(shell::SceneNames::LOADING, ui::ViewType::Screen, "LanguageSelectionScreen"); })) {
            return false;
        }
        if (!TapLoading("LanguageSelectionScreen", language)) {
            return false;
        }
        if (!RunUntil([&] { return Shown(shell::SceneNames::LOADING, ui::ViewType::Screen, "LoginScreen(Android)"); })) {
            return false;
        }
        if (!TapLoading("LoginScreen(Android)", "Editor")) {
            return false;
        }
        if (!RunUntil([&] { return InLobby(); })) {
            return false;
        }
        // A new player's registration gift comes first, in the reward pop-up: it is claimed here, and the
        // profile's refresh that follows the last gift is given a second to arrive.
        if (!RunUntil([&] { return Lobby(ui::ViewType::Popup, "RewardPopup") != nullptr; })) {
            return false;
        }
        RunFor(3.0);
        if (!Tap(Lobby(ui::ViewType::Popup, "RewardPopup/Claim")) ||
            !RunUntil([&] { return Lobby(ui::ViewType::Popup, "RewardPopup") == nullptr; })) {
            return false;
        }
        RunUntil([] { return false; }, std::chrono::seconds(1));
        RunFor(1.0);
        return true;
    }

    // A node of a view shown on a layer of the scene of that name; null when it is not shown.
    engine::Node* Shown(const std::string& scene, ui::ViewType layer, const std::string& path) {
        engine::Context* context = application->SceneContext(scene);
        if (context == nullptr) {
            return nullptr;
        }
        engine::Node* node = context->Resolve<ui::LayerContainer>().GetLayer(layer).Transform().Find(path);
        return node != nullptr && node->ActiveInHierarchy() ? node : nullptr;
    }
    engine::Node* Lobby(ui::ViewType layer, const std::string& path) {
        return Shown(shell::SceneNames::LOBBY, layer, path);
    }
    // A root of the scene graph by name, shown.
    engine::Node* Root(const std::string& name) {
        for (const auto& root : world.Roots()) {
            if (root->Name() == name && root->ActiveInHierarchy()) {
                return root.get();
            }
        }
        return nullptr;
    }
    bool InLobby() {
        return Lobby(ui::ViewType::Screen, "LobbyScreen") != nullptr && Lobby(ui::ViewType::Hud, "Hud") != nullptr;
    }
    // A tap where the node is drawn; false when it is not shown.
    bool Tap(engine::Node* node) {
        if (node == nullptr || !backend.InjectTapOn(*node)) {
            return false;
        }
        RunFor(0.1);
        return true;
    }
    bool TapLoading(const std::string& screen, const std::string& button) {
        engine::Node* node = Shown(shell::SceneNames::LOADING, ui::ViewType::Screen, screen);
        return Tap(node != nullptr ? node->Find(button) : nullptr);
    }
    static std::string TextOf(engine::Node* node) {
        auto* text = node != nullptr ? node->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->GetText() : "";
    }
    std::string HudGold() { return TextOf(Lobby(ui::ViewType::Hud, "Hud/Bar/Gold/Amount")); }

    // The gold the server holds for the player, through the client's own profile request (the profile's gold
    // stands at -1 until the answer, then at what it was: the HUD's counter moves meanwhile).
    std::optional<int> ServerGold() {
        auto& profile = App().Resolve<session::IProfileModel>();
        const int shown = profile.Gold().Value();
        profile.Gold().SetValue(-1);
        App().Resolve<session::SessionService>().UpdateUser();
        const bool answered = RunUntil([&] { return profile.Gold().Value() != -1; });
        const int server = profile.Gold().Value();
        profile.Gold().SetValue(shown);
        return answered ? std::optional<int>(server) : std::nullopt;
    }

    // Writes a PNG of the current frame into CARDROOM_ECONOMY_SHOTS, when it is set.
    void Screenshot(const std::string& name) {
        const char* folder = std::getenv("CARDROOM_ECONOMY_SHOTS");
        if (folder == nullptr || *folder == '\0') {
            return;
        }
        std::filesystem::create_directories(folder);
        const auto size = backend.ScreenSize();
        const std::string file = std::string(folder) + "/" + name + "_" + std::to_string(size.x) + "x" +
                                 std::to_string(size.y) + ".png";
        loop.RunFrame();
        EXPECT_TRUE(backend.SaveScreenshot(file)) << file;
    }

    engine::Context& App() { return application->ApplicationContext(); }
    engine::Context* LobbyScene() { return application->SceneContext(shell::SceneNames::LOBBY); }

    engine::TweenManager tweens;
    engine::TweenManager::Use useTweens{tweens};
    engine::World world;
    engine::HeadlessBackend backend{world};
    engine::FrameLoop loop{backend, engine::MainThreadDispatcher::Main(), backend.Clock(), {}, &tweens};
    std::unique_ptr<app::Application> application;
};

// A fresh server and data folder per test.
class EconomyAgainstTheLocalServer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()) << server.Log(); }

    tests::MatchServer server;
    TempFolder data;
};

} // namespace cardroom::economy::integration
