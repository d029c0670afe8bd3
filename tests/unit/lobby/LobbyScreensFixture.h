#pragma once

#include "app/Application.h"
#include "app/ClientComponents.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Resources.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/di/Context.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/Scene.h"
#include "engine/settings/Settings.h"
#include "engine/tween/TweenManager.h"
#include "lobby/LobbyComponents.h"
#include "lobby/LocalizationController.h"
#include "lobby/settings/DeckFaceSetting.h"
#include "match/InGameModel.h"
#include "match/RoomService.h"
#include "net/NetworkService.h"
#include "reporting/AnalyticsEventLogger.h"
#include "session/ProfileModel.h"
#include "session/SessionService.h"
#include "session/SettingsModel.h"
#include "shell/ISceneLoader.h"
#include "ui/ISoundManager.h"
#include "ui/IUiCamera.h"
#include "ui/LayerContainer.h"
#include "ui/ViewFrameworkInstaller.h"
#include "ui/WindowManager.h"

#include "support/FakeHttpClient.h"
#include "support/FakeWebSocketTransport.h"
#include "support/MemoryKeyValueStore.h"
#include "unit/session/SessionFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace cardroom::lobby::test {

// Counts what was played, in order.
class RecordingSoundManager final : public ui::ISoundManager {
public:
    void PlayLogoSound() override { played.push_back("logo"); }
    void PlayShowPopup() override { played.push_back("popupShow"); }
    void PlayHidePopup() override { played.push_back("popupHide"); }
    void PlaySettingsOffSound() override { played.push_back("settingsOff"); }
    void PlaySettingsOnSound() override { played.push_back("settingsOn"); }
    void PlayButtonTapSound() override { played.push_back("buttonTap"); }
    void PlayGameplayLoading() override { played.push_back("gameplayLoading"); }
    void PlayLobbyMusic() override { played.push_back("lobbyMusic"); }
    void PlayGameplayMusic() override { played.push_back("gameplayMusic"); }
    void StopEffectsSource() override { played.push_back("stopEffects"); }
    void StopMusicSource() override { played.push_back("stopMusic"); }

    std::vector<std::string> played;
};

class RecordingSceneLoader final : public shell::ISceneLoader {
public:
    void LoadScene(const std::string& sceneName, platform::SceneLoadMode) override {
        loaded.push_back(sceneName);
    }
    void LoadSceneAsync(const std::string& sceneName, platform::SceneLoadMode) override {
        loaded.push_back(sceneName);
        if (onLoad) {
            onLoad();
        }
    }
    std::vector<std::string> loaded;
    std::function<void()> onLoad;
};

inline std::filesystem::path SourceDirectory() {
    const char* dir = std::getenv("CARDROOM_SOURCE_DIR");
    return dir != nullptr ? dir : CARDROOM_SOURCE_DIR;
}

// The lobby scene's views on the headless backend over the repository's assets: the view framework, the
// lobby's bindings, the real profile, settings, session, room service and analytics logger, with the network
// talking to a fake HTTP client and a fake realtime transport (connected and authenticated by Begin()).
class LobbyScreensFixture : public ::testing::Test {
protected:
    static constexpr const char* USER = "u-42";

    LobbyScreensFixture() {
        registry = app::ClientComponents(loop);
        LocalizationController::ResetForTesting();
    }

    ~LobbyScreensFixture() override {
        session::test::DrainAll(engine::MainThreadDispatcher::Main());
        sceneContext.Dispose();
        app.Dispose();
        owned.reset();
        sockets->RunPending();
        session::test::DrainAll(engine::MainThreadDispatcher::Main());
        LocalizationController::SetCatalogue(nullptr);
        LocalizationController::ResetForTesting();
    }

    // The player of an authentication answer: level, gold and silver as given.
    static std::string Answer(int level, int gold, int silver) {
        return std::string(R"({"jwt":"eyJhbGciOi.jwt.of-u42","userId":"u-42","name":"Ada",)") +
               R"("playerCurrency":{"crystal":7,"gold":)" + std::to_string(gold) + R"(,"silver":)" +
               std::to_string(silver) + R"(},"playerLevel":{"level":)" + std::to_string(level) +
               R"(,"xp":50,"edge":200},"playerStatistics":{"wins":5,"loses":4,"outs":0,"draws":1,"winRate":0.5},)" +
               R"("settings":{"sound":true,"music":false,"vibartion":false,"messages":true,"language":"en"},)" +
               R"("isNewUser":false})";
    }

    static constexpr const char* ROOMS =
        R"({"Small":{"amount":250,"currency":"gold","minLevel":1},"Medium":{"amount":500,"currency":"gold","minLevel":3},)"
        R"("Big":{"amount":2000,"currency":"gold","minLevel":5},"Bonus":{"amount":50,"currency":"silver","minLevel":1}})";

    // Without the lobby's bindings the scene is like the gameplay scene (no lobby model).
    void Begin(int level = 3, int gold = 1000, int silver = 100, const std::string& rooms = ROOMS,
               bool lobbyBindings = true) {
        ASSERT_TRUE(catalogue.LoadCatalogueFile(SourceDirectory() / "assets" / "catalogue.json"));
        LocalizationController::SetCatalogue(&catalogue);
        SwitchLanguage(session::LocalizationLanguage::English);
        for (const char* sprite : app::Application::BUILT_IN_SPRITES) {
            resources.Load(sprite);
        }
        // The lobby's pictures, as its scene loads them.
        for (const auto& location : catalogue.Locations("Lobby")) {
            if (location.type == engine::AssetType::SpriteAtlas ||
                location.type == engine::AssetType::Sprite) {
                pictures.push_back(catalogue.LoadNow(location));
            }
        }
        auto answer = engine::json::Parse<net::AuthenticateResponseBody>(Answer(level, gold, silver));
        ASSERT_TRUE(answer) << answer.error();
        profile.Initialize(answer.value());
        settingsModel.Initialize(answer.value().settings);

        app.Bind<engine::AssetCatalogue>().FromInstance(catalogue);
        app.Bind<engine::Resources>().FromInstance(resources);
        app.Bind<engine::TimerScheduler>().FromInstance(loop.Timers());
        app.Bind<engine::Settings>().FromInstance(settings);
        app.Bind<ui::ISoundManager>().FromInstance(sound);
        app.Bind<net::NetworkService>().FromInstance(network);
        app.Bind<session::ProfileModel>().FromInstance(profile).As<session::IProfileModel>();
        app.Bind<session::SettingsModel>().FromInstance(settingsModel).As<session::ISettingsModel>();
        app.Bind<session::SessionService>().FromInstance(session);
        app.Bind<match::RoomService>().FromInstance(rooms_);
        app.Bind<match::InGameModel>().FromInstance(inGame);
        app.Bind<RecordingSceneLoader>().FromInstance(sceneLoader).As<shell::ISceneLoader>();
        app.Bind<reporting::AnalyticsEventLogger>()
            .FromInstance(analytics)
            .As<reporting::IAnalyticsEventLogger>();
        app.Bind<DeckFaceSetting>().FromInstance(deckFaces);
        app.Start();

        engine::Node* uiRoot = catalogue.InstantiateNow("UiRoot", {});
        ASSERT_NE(uiRoot, nullptr);
        scene.AddRoot(*uiRoot);
        ui::InstallViewFramework(sceneContext, scene, resources);
        if (lobbyBindings) {
            InstallLobbyBindings(sceneContext);
        }
        sceneContext.Start();
        windows = &sceneContext.Resolve<ui::IWindowManager>();

        Connect();
        rooms_.GetRooms();
        ASSERT_FALSE(http->sent.empty());
        http->Answer(http->sent.size() - 1, 200, "OK", rooms);
        RunFrames(2);
    }

    template <class TController> TController& Open() {
        windows->Open<TController>();
        RunFor(1.0);
        return Controller<TController>();
    }
    template <class TController> TController& Controller() {
        auto& manager = dynamic_cast<ui::WindowManager&>(*windows);
        for (auto type : {ui::ViewType::Screen, ui::ViewType::Hud, ui::ViewType::Popup}) {
            if (auto* controller = dynamic_cast<TController*>(manager.OpenControllerOf(type))) {
                return *controller;
            }
        }
        throw std::logic_error("not open");
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            sockets->RunPending();
            loop.RunFrames(1);
        }
    }
    void RunFor(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    void SwitchLanguage(session::LocalizationLanguage language) {
        LocalizationController::SetLocalizationLanguage(language);
        ASSERT_TRUE(loop.RunUntil(
            [language] {
                return LocalizationController::Language() == language && LocalizationController::HasTable();
            },
            engine::Seconds(5)));
        loop.RunFrames(2);
    }

    // The node of an open view's template, by its path from the view's root.
    engine::Node* Find(ui::ViewType layer, const std::string& path) {
        return sceneContext.Resolve<ui::LayerContainer>().GetLayer(layer).Transform().Find(path);
    }
    bool IsShown(ui::ViewType layer, const std::string& path) {
        engine::Node* node = Find(layer, path);
        return node != nullptr && node->ActiveInHierarchy();
    }
    void Tap(ui::ViewType layer, const std::string& path, int frames = 3) {
        engine::Node* node = Find(layer, path);
        ASSERT_NE(node, nullptr) << path;
        ASSERT_TRUE(backend.InjectTapOn(*node)) << node->Path();
        RunFrames(frames);
    }

    // The publications on the player's server channel, as JSON bodies.
    std::vector<engine::json::Value> UserChannelPublications() {
        std::vector<engine::json::Value> out;
        for (const auto& text : sockets->Last()->sent) {
            auto frame = engine::json::Value::parse(text, nullptr, false);
            if (frame.is_object() && frame.value("event", "") == "#publish" &&
                frame["data"].value("channel", "") == std::string("user_") + USER + "_server") {
                out.push_back(frame["data"]["data"]);
            }
        }
        return out;
    }
    std::vector<std::string> FindRoomRequests() {
        std::vector<std::string> out;
        for (const auto& body : UserChannelPublications()) {
            if (body.value("eventName", "") == "userChannel.findRoom") {
                out.push_back(body.value("roomType", ""));
            }
        }
        return out;
    }
    // The server's answer on the player's client channel.
    void Receive(const std::string& body) {
        sockets->Last()->Receive(std::string(R"({"event":"#publish","data":{"channel":"user_)") + USER +
                                 R"(_client","data":)" + body + "}}");
        RunFrames(2);
    }
    // The bodies of the requests sent over HTTPS to a path ending in `endpoint`.
    std::vector<engine::json::Ordered> Requests(const std::string& endpoint) {
        std::vector<engine::json::Ordered> out;
        for (const auto& pending : http->sent) {
            const auto& url = pending.request.url;
            if (url.size() >= endpoint.size() &&
                url.compare(url.size() - endpoint.size(), endpoint.size(), endpoint) == 0) {
                out.push_back(engine::json::Ordered::parse(pending.request.body, nullptr, false));
            }
        }
        return out;
    }

    // Screenshots at 1920x1080, 1280x720 and 1024x768 in the test's working folder.
    void Screenshots(const std::string& name) {
        for (const auto& [width, height] :
             {std::pair{1920, 1080}, std::pair{1280, 720}, std::pair{1024, 768}}) {
            backend.Resize(width, height);
            RunFrames(2);
            const auto path = std::filesystem::current_path() / "screenshots" /
                              (name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png");
            std::filesystem::create_directories(path.parent_path());
            EXPECT_TRUE(backend.SaveScreenshot(path.string())) << path;
        }
        backend.Resize(1920, 1080);
        RunFrames(1);
    }

private:
    void Connect() {
        network.ConnectWebsocket("eyJhbGciOiJIUzI1NiJ9.e30.sig");
        RunFrames(1);
        auto connection = sockets->Last();
        ASSERT_NE(connection, nullptr);
        connection->Open();
        RunFrames(1);
        connection->Receive(R"({"rid":1,"data":{"id":"s-1","pingTimeout":20000,"isAuthenticated":true}})");
        connection->Receive(R"({"event":"#setAuthToken","data":{"token":"socket-token-1"}})");
        connection->Receive(R"({"event":"listen"})");
        RunFrames(2);
    }

protected:
    engine::Settings settings;
    engine::World world;
    engine::HeadlessBackend backend{world, [] {
                                        engine::HeadlessBackendOptions options;
                                        options.width = 1920;
                                        options.height = 1080;
                                        options.maxWidth = 1920;
                                        options.maxHeight = 1080;
                                        return options;
                                    }()};
    engine::TweenManager tweens;
    engine::TweenManager::Use useTweens{tweens};
    engine::FrameLoop loop{backend, engine::MainThreadDispatcher::Main(), backend.Clock(), {}, &tweens};
    engine::ComponentRegistry registry;
    engine::AssetCatalogue catalogue{
        {&backend.Textures(), std::make_shared<engine::RecordingAudioDevice>(), &registry, &world}};
    engine::Resources resources{catalogue};
    std::vector<engine::AssetHandle> pictures;
    std::shared_ptr<tests::FakeHttpClient> http = std::make_shared<tests::FakeHttpClient>();
    std::shared_ptr<tests::FakeWebSocketTransport> sockets =
        std::make_shared<tests::FakeWebSocketTransport>();
    session::ProfileModel profile;
    session::SettingsModel settingsModel;
    std::optional<net::NetworkService> owned{
        std::in_place,
        net::NetworkServiceOptions{"127.0.0.1:8443",
                                   http,
                                   {sockets, nullptr, &engine::MainThreadDispatcher::Main(), {}, nullptr},
                                   [this] { return profile.UserId(); }}};
    net::NetworkService& network = *owned;
    session::SessionService session{network, profile, settingsModel, settings, nullptr, nullptr};
    match::RoomService rooms_{network, [this] { return profile.UserId(); }};
    match::InGameModel inGame;
    RecordingSoundManager sound;
    RecordingSceneLoader sceneLoader;
    reporting::AnalyticsEventLogger analytics{[this] { return profile.UserId(); }};
    std::shared_ptr<tests::MemoryKeyValueStore> clientStore = std::make_shared<tests::MemoryKeyValueStore>();
    DeckFaceSetting deckFaces{clientStore};
    engine::Context app{"application"};
    engine::Context sceneContext{"Lobby", &app};
    engine::Scene scene{world, "Lobby", 1};
    ui::IWindowManager* windows = nullptr;
};

} // namespace cardroom::lobby::test
