#include "app/Application.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/storage/DataDirectory.h"
#include "engine/tween/TweenManager.h"
#include "lobby/LocalizationController.h"
#include "lobby/hud/HudView.h"
#include "lobby/screen/LobbyScreen.h"
#include "lobby/settings/SettingsPopup.h"
#include "session/IProfileModel.h"
#include "session/ISettingsModel.h"
#include "session/SessionService.h"
#include "shell/SceneType.h"
#include "ui/LayerContainer.h"

#include "support/match/MatchServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace cardroom::lobby {
namespace {

using ui::ViewType;

std::filesystem::path Assets() {
    const char* dir = std::getenv("CARDROOM_SOURCE_DIR");
    return std::filesystem::path(dir != nullptr ? dir : CARDROOM_SOURCE_DIR) / "assets";
}

// One run of the whole client on the headless backend against the local server; frames run on the virtual
// clock while the network works in real time, so waits are bounded in real time.
class ClientRun {
public:
    ClientRun(const tests::MatchServer& server, const std::filesystem::path& dataDirectory) {
        engine::DataDirectory::Initialize(dataDirectory);
        app::ApplicationOptions options;
        options.assetsDirectory = Assets();
        options.isDebugBuild = true;
        options.settings = engine::SettingsLoader::Defaults(dataDirectory);
        options.settings.server.host = "127.0.0.1";
        options.settings.server.port = server.Port();
        options.settings.server.caFile = server.CaFile().string();
        options.settings.server.debugSecret = tests::MatchServer::DebugSecret;
        options.settings.editorDevelopmentToken = "EAAlobbyintegrationtoken";
        application = std::make_unique<app::Application>(world, backend.Textures(), loop, std::move(options));
    }
    ~ClientRun() {
        application.reset();
        LocalizationController::ResetForTesting();
    }

    bool RunUntil(const std::function<bool()>& condition,
                  std::chrono::seconds timeout = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            loop.RunFrame();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            loop.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::string ActiveScene() { return application->Scenes().ActiveSceneName(); }
    // A node of a view shown on a layer of the scene of that name.
    engine::Node* Shown(const std::string& scene, ViewType layer, const std::string& path) {
        engine::Context* context = application->SceneContext(scene);
        if (context == nullptr) {
            return nullptr;
        }
        engine::Node* node = context->Resolve<ui::LayerContainer>().GetLayer(layer).Transform().Find(path);
        return node != nullptr && node->ActiveInHierarchy() ? node : nullptr;
    }
    engine::Node* Lobby(ViewType layer, const std::string& path) {
        return Shown(shell::SceneNames::LOBBY, layer, path);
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
        engine::Node* node = Shown(shell::SceneNames::LOADING, ViewType::Screen, screen);
        return Tap(node != nullptr ? node->Find(button) : nullptr);
    }
    bool InLobby() {
        return Lobby(ViewType::Screen, "LobbyScreen") != nullptr && Lobby(ViewType::Hud, "Hud") != nullptr;
    }
    std::string HudGold() {
        engine::Node* gold = Lobby(ViewType::Hud, "Hud/Bar/Gold/Amount");
        return gold != nullptr ? gold->GetComponent<engine::Text>()->GetText() : "";
    }
    engine::Context& App() { return application->ApplicationContext(); }

    engine::TweenManager tweens;
    engine::TweenManager::Use useTweens{tweens};
    engine::World world;
    engine::HeadlessBackend backend{world};
    engine::FrameLoop loop{backend, engine::MainThreadDispatcher::Main(), backend.Clock(), {}, &tweens};
    std::unique_ptr<app::Application> application;
};

class LobbyAgainstTheLocalServer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()) << server.Log(); }

    tests::MatchServer server;
    TempFolder data;
};

TEST_F(LobbyAgainstTheLocalServer, ThePlayerChoosesATableByTapsAndHisSettingsAndLanguageOutliveARestart) {
    {
        ClientRun run(server, data.Path());
        ASSERT_TRUE(run.application->Start());
        ASSERT_TRUE(run.RunUntil([&] {
            return run.Shown(shell::SceneNames::LOADING, ViewType::Screen, "LanguageSelectionScreen");
        }));
        ASSERT_TRUE(run.TapLoading("LanguageSelectionScreen", "English"));
        ASSERT_TRUE(run.RunUntil(
            [&] { return run.Shown(shell::SceneNames::LOADING, ViewType::Screen, "LoginScreen(Android)"); }));
        ASSERT_TRUE(run.TapLoading("LoginScreen(Android)", "Editor"));
        ASSERT_TRUE(run.RunUntil([&] { return run.InLobby(); })) << "scene " << run.ActiveScene() << "\n"
                                                                 << server.Log();
        // A new player's registration gift comes first, in the reward pop-up, and its claim counts it in.
        ASSERT_TRUE(run.RunUntil([&] { return run.Lobby(ViewType::Popup, "RewardPopup") != nullptr; }));
        run.RunFor(3.0);
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Popup, "RewardPopup/Claim")));
        ASSERT_TRUE(run.RunUntil([&] { return run.Lobby(ViewType::Popup, "RewardPopup") == nullptr; }));
        run.RunFor(1.0);
        EXPECT_EQ(run.HudGold(), "11 000") << "a new player's gold and his registration gift";

        // Music off and Russian, through the lobby's settings button.
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Screen, "LobbyScreen/Settings")));
        ASSERT_TRUE(run.RunUntil([&] { return run.Lobby(ViewType::Popup, "SettingsPopup") != nullptr; }));
        run.RunFor(1.0);
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Popup, "SettingsPopup/Panel/Music/Switch")));
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Popup, "SettingsPopup/Panel/Language/Right")));
        ASSERT_TRUE(run.RunUntil([&] {
            engine::Node* title = run.Lobby(ViewType::Popup, "SettingsPopup/Panel/Header/Title");
            return title != nullptr && title->GetComponent<engine::Text>()->GetText() == "Настройки";
        })) << "the open pop-up follows the language at once";
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Popup, "SettingsPopup/Panel/Close")));
        run.RunFor(1.0);
        EXPECT_FALSE(run.App().Resolve<session::ISettingsModel>().Music().Value());
    }
    {
        ClientRun run(server, data.Path());
        ASSERT_TRUE(run.application->Start());
        ASSERT_TRUE(run.RunUntil([&] { return run.InLobby(); })) << "scene " << run.ActiveScene();
        run.RunFor(1.0);
        auto& settings = run.App().Resolve<session::ISettingsModel>();
        EXPECT_FALSE(settings.Music().Value()) << "the server kept the music switch";
        EXPECT_EQ(settings.Language().Value(), session::LocalizationLanguage::Russian);
        EXPECT_EQ(LocalizationController::Language(), session::LocalizationLanguage::Russian);
        engine::Node* title = run.Lobby(ViewType::Screen, "LobbyScreen/Strip/GameTypePanel/Title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetComponent<engine::Text>()->GetText(), "Выберите игру");
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Screen, "LobbyScreen/Settings")));
        ASSERT_TRUE(run.RunUntil([&] { return run.Lobby(ViewType::Popup, "SettingsPopup") != nullptr; }));
        run.RunFor(1.0);
        auto* popup = run.Lobby(ViewType::Popup, "SettingsPopup")->GetComponent<SettingsPopup>();
        EXPECT_FALSE(popup->Music().IsOn());
        EXPECT_TRUE(popup->SoundEffects().IsOn());
        EXPECT_EQ(popup->GetLanguageSetting().LanguageText(), "Русский");
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Popup, "SettingsPopup/Panel/Close")));
        run.RunFor(1.0);

        // A plain game: the strip slides to the sizes; the medium table waits for level 3.
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Screen, "LobbyScreen/Strip/GameTypePanel/Game")));
        run.RunFor(1.0);
        auto* screen = run.Lobby(ViewType::Screen, "LobbyScreen")->GetComponent<LobbyScreen>();
        EXPECT_EQ(
            engine::RectTransform::Of(*run.Lobby(ViewType::Screen, "LobbyScreen/Strip")).AnchoredPosition().y,
            -1080.0f);
        ASSERT_EQ(screen->GameSizeButtons().size(), 3u);
        EXPECT_EQ(screen->GameSizeButtons()[1]->Size(), "medium");
        EXPECT_TRUE(screen->GameSizeButtons()[1]->IsLocked());
        ASSERT_TRUE(run.Lobby(ViewType::Screen, "LobbyScreen/Strip/GameSizePanel/Size1/Lock"));
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Screen, "LobbyScreen/Strip/GameSizePanel/Size1")));
        run.RunFor(1.0);
        EXPECT_EQ(run.ActiveScene(), shell::SceneNames::LOBBY) << "a locked table asks for nothing";
        EXPECT_EQ(run.HudGold(), "11 000");

        // The small table: the stake is counted down on the HUD, then the game loads.
        EXPECT_FALSE(screen->GameSizeButtons()[0]->IsLocked());
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Screen, "LobbyScreen/Strip/GameSizePanel/Size0")));
        std::vector<std::string> shown;
        ASSERT_TRUE(run.RunUntil([&] {
            const std::string gold = run.HudGold();
            if (!gold.empty() && (shown.empty() || shown.back() != gold)) {
                shown.push_back(gold);
            }
            return run.ActiveScene() == shell::SceneNames::GAMEPLAY;
        })) << server.Log();
        EXPECT_GE(shown.size(), 3u) << "the HUD passes through values on the way";
        EXPECT_EQ(shown.back(), "10 900");
        auto& profile = run.App().Resolve<session::IProfileModel>();
        profile.Gold().SetValue(0);
        run.App().Resolve<session::SessionService>().UpdateUser();
        ASSERT_TRUE(run.RunUntil([&] { return profile.Gold().Value() != 0; }));
        EXPECT_EQ(profile.Gold().Value(), 10900) << "the server took the stake";
    }
}

} // namespace
} // namespace cardroom::lobby
